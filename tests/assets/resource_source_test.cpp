// The JPEG data source over a resource and the loader's error exit, driven through the
// library directly (these run on every target, the Windows build under Wine included).
#include <gtest/gtest.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <ostream>
#include <string>

#include <jpeglib.h>

#include "assets/texture_loader.h"
#include "jpeg_fixtures.h"

namespace {

// A decompressor with the loader's error exit. Its recovery point is set only by the runs
// below; elsewhere client_data stays null, so an unexpected library error aborts the test.
struct Decompressor {
    jpeg_error_mgr errors{};
    jpeg_decompress_struct info{};
    std::jmp_buf recovery{};

    Decompressor()
    {
        jpeg_std_error(&errors);
        errors.error_exit = loaderErrorExit;
        info.err = &errors;
        jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// Decodes the whole image from `source` with the recovery point set; the rows decoded, or -1
// when the library's error exit came back to the recovery point. Nothing here has a
// destructor, since the jump passes over this frame's callees.
long decodeThroughRecovery(Decompressor& run, const ResourceSource& source)
{
    run.info.client_data = &run.recovery;
    if (setjmp(run.recovery) != 0)
        return -1;
    installResourceSource(&run.info, &source);
    jpeg_read_header(&run.info, TRUE);
    jpeg_start_decompress(&run.info);
    JSAMPARRAY row = (*run.info.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&run.info), JPOOL_IMAGE,
        run.info.output_width * static_cast<JDIMENSION>(run.info.output_components), 1);
    while (run.info.output_scanline < run.info.output_height)
        jpeg_read_scanlines(&run.info, row, 1);
    const long rows = static_cast<long>(run.info.output_scanline);
    jpeg_finish_decompress(&run.info);
    return rows;
}

ResourceSource sourceOver(const Bytes& bytes)
{
    ResourceSource source;
    source.data = bytes.data();
    source.length = static_cast<std::uint32_t>(bytes.size());
    return source;
}

}  // namespace

TEST(ResourceSource, RecordKeepsTheBytesWhereTheyAre)
{
    const unsigned char bytes[4] = {1, 2, 3, 4};
    ResourceSource* source = createResourceSource(bytes, 4);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->data, bytes);
    EXPECT_EQ(source->length, 4u);
    releaseResourceSource(source);
    releaseResourceSource(nullptr);
}

TEST(ResourceSource, InstallHandsOverTheWholeBufferAndReusesTheManager)
{
    const Bytes first(16, 0xAB), second(8, 0xCD);
    const ResourceSource a = sourceOver(first), b = sourceOver(second);
    Decompressor run;
    installResourceSource(&run.info, &a);
    jpeg_source_mgr* manager = run.info.src;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->next_input_byte, first.data());
    EXPECT_EQ(manager->bytes_in_buffer, 16u);
    EXPECT_EQ(manager->resync_to_restart, &jpeg_resync_to_restart);
    EXPECT_NE(manager->init_source, nullptr);
    EXPECT_NE(manager->term_source, nullptr);

    installResourceSource(&run.info, &b);
    EXPECT_EQ(run.info.src, manager);
    EXPECT_EQ(manager->next_input_byte, second.data());
    EXPECT_EQ(manager->bytes_in_buffer, 8u);
}

struct SkipCase {
    const char* name;
    long count;
    std::size_t expectedOffset;  // in a 16-byte resource
};

// Test names and messages show the case by its name.
void PrintTo(const SkipCase& entry, std::ostream* out) { *out << entry.name; }

const SkipCase kSkipCases[] = {
    {"Zero", 0, 0},
    {"MinusOne", -1, 0},
    {"MostNegative", LONG_MIN, 0},
    {"Five", 5, 5},
    {"ExactlyToTheEnd", 16, 16},
    {"OnePastTheEnd", 17, 16},
    {"Largest", LONG_MAX, 16},
};

class SkipInputData : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipInputData, MovesForwardButNeverPastTheEnd)
{
    const Bytes bytes(16, 0);
    const ResourceSource source = sourceOver(bytes);
    Decompressor run;
    installResourceSource(&run.info, &source);
    (*run.info.src->skip_input_data)(&run.info, GetParam().count);
    EXPECT_EQ(run.info.src->next_input_byte, bytes.data() + GetParam().expectedOffset);
    EXPECT_EQ(run.info.src->bytes_in_buffer, 16u - GetParam().expectedOffset);
}

INSTANTIATE_TEST_SUITE_P(Counts, SkipInputData, ::testing::ValuesIn(kSkipCases),
                         [](const auto& entry) { return std::string(entry.param.name); });

TEST(ResourceSource, PastTheEndSuppliesAnEndOfImageMarkerWithAWarning)
{
    const Bytes bytes(4, 0);
    const ResourceSource source = sourceOver(bytes);
    Decompressor run;
    installResourceSource(&run.info, &source);
    (*run.info.src->skip_input_data)(&run.info, 4);
    ::testing::internal::CaptureStderr();
    const boolean filled = (*run.info.src->fill_input_buffer)(&run.info);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(filled);  // never suspends
    ASSERT_EQ(run.info.src->bytes_in_buffer, 2u);
    EXPECT_EQ(run.info.src->next_input_byte[0], 0xFF);
    EXPECT_EQ(run.info.src->next_input_byte[1], JPEG_EOI);
    EXPECT_EQ(run.info.err->num_warnings, 1);
    EXPECT_NE(message.find("Premature end of JPEG file"), std::string::npos) << message;
}

TEST(ResourceSource, DecodesACompleteImageInPlace)
{
    const Bytes jpeg = encodeJpeg(noisePicture(32, 32, 3));
    const ResourceSource source = sourceOver(jpeg);
    Decompressor run;
    EXPECT_EQ(decodeThroughRecovery(run, source), 32);
    EXPECT_EQ(run.errors.num_warnings, 0);
}

// A truncated image still yields every row, with the library's warnings, and is never read
// beyond its end (the cut copy is an allocation of exactly its size).
TEST(ResourceSource, ImageCutInItsScanEndsThereAndDecodesEveryRow)
{
    const Bytes jpeg = encodeJpeg(noisePicture(64, 64, 3));
    const std::size_t scan = markerOffset(jpeg, 0xDA);
    ASSERT_LT(scan, jpeg.size());
    const Bytes cut = cutCopy(jpeg, scan + (jpeg.size() - scan) / 2);
    const ResourceSource source = sourceOver(cut);
    Decompressor run;
    ::testing::internal::CaptureStderr();
    const long rows = decodeThroughRecovery(run, source);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rows, 64);
    EXPECT_GT(run.errors.num_warnings, 0);
    EXPECT_NE(message.find("Premature end of JPEG file"), std::string::npos) << message;
}

struct RecoveryCase {
    const char* name;
    Bytes (*make)();
    const char* message;  // part of what the library writes to the error stream
};

void PrintTo(const RecoveryCase& entry, std::ostream* out) { *out << entry.name; }

Bytes notAJpeg() { return Bytes{'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8}; }
Bytes cutBeforeScan()
{
    const Bytes jpeg = encodeJpeg(noisePicture(16, 16, 3));
    return cutCopy(jpeg, markerOffset(jpeg, 0xDA));
}

const RecoveryCase kRecoveryCases[] = {
    {"NotAJpeg", notAJpeg, "Not a JPEG file"},
    {"CutBeforeItsScan", cutBeforeScan, "missing SOS marker"},
};

class ErrorExit : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(ErrorExit, WritesTheMessageAndReturnsToTheRecoveryPoint)
{
    const Bytes bytes = GetParam().make();
    const ResourceSource source = sourceOver(bytes);
    Decompressor run;
    ::testing::internal::CaptureStderr();
    const long rows = decodeThroughRecovery(run, source);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rows, -1);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Data, ErrorExit, ::testing::ValuesIn(kRecoveryCases),
                         [](const auto& entry) { return std::string(entry.param.name); });

TEST(TextureLoader, MissingColourResourceFailsBeforeAnyPixelBuffer)
{
    TextureImage image;
    EXPECT_FALSE(loadMaskedJpegTexture(image, "PRISMORA_NO_SUCH_IMAGE", "PRISMORA_NO_SUCH_MASK"));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.textureName, 0u);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
}
