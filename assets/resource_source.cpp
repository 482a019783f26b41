// The JPEG library's data source over a locked resource, and the loader's error exit.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>

#include <jerror.h>

#include "assets/texture_loader.h"

namespace {

// Supplied when the library asks for bytes beyond the resource: the image then ends as if
// its end-of-image marker followed, so a truncated image never makes the source suspend.
const JOCTET fakeEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr decompressor)
{
    jpeg_error_mgr* errors = decompressor->err;
    errors->msg_code = JWRN_JPEG_EOF;
    (*errors->emit_message)(reinterpret_cast<j_common_ptr>(decompressor), -1);
    decompressor->src->next_input_byte = fakeEndOfImage;
    decompressor->src->bytes_in_buffer = sizeof fakeEndOfImage;
    return TRUE;
}

void skipInputData(j_decompress_ptr decompressor, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = decompressor->src;
    std::size_t skipped = static_cast<std::size_t>(count);
    if (skipped > source->bytes_in_buffer)
        skipped = source->bytes_in_buffer;  // the next read then ends the image
    source->next_input_byte += skipped;
    source->bytes_in_buffer -= skipped;
}

void termSource(j_decompress_ptr) {}

}  // namespace

ResourceSource* createResourceSource(const unsigned char* data, std::uint32_t length)
{
    ResourceSource* source = new (std::nothrow) ResourceSource;
    if (source) {
        source->data = data;
        source->length = length;
    }
    return source;
}

void releaseResourceSource(ResourceSource* source) { delete source; }

void installResourceSource(jpeg_decompress_struct* decompressor, const ResourceSource* source)
{
    if (!decompressor->src) {
        void* record = (*decompressor->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(jpeg_source_mgr));
        decompressor->src = static_cast<jpeg_source_mgr*>(record);
    }
    jpeg_source_mgr* manager = decompressor->src;
    manager->init_source = initSource;
    manager->fill_input_buffer = fillInputBuffer;
    manager->skip_input_data = skipInputData;
    manager->resync_to_restart = jpeg_resync_to_restart;
    manager->term_source = termSource;
    manager->next_input_byte = source->data;
    manager->bytes_in_buffer = source->length;
}

void loaderErrorExit(jpeg_common_struct* decompressor)
{
    (*decompressor->err->output_message)(decompressor);
    auto* recovery = static_cast<std::jmp_buf*>(decompressor->client_data);
    if (!recovery)
        std::abort();  // installed without a recovery point: the library must not resume
    std::longjmp(*recovery, 1);
}
