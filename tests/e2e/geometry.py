"""The renderer's geometry, as the renderer states it: render_show --geometry prints the
camera's distance and field of view, the wedge radius and the wedge table's angles. The
render_show of the native build is used ($PRISMORA_RENDER_SHOW, else build/native beside
the source tree)."""
import json
import math
import os
import subprocess

from cases import Failure

_geometry = None


def render_show_path():
    given = os.environ.get("PRISMORA_RENDER_SHOW")
    if given:
        return given
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    return os.path.normpath(os.path.join(source, "build", "native", "tools", "render_show"))


def geometry():
    global _geometry
    if _geometry is None:
        program = render_show_path()
        try:
            text = subprocess.run([program, "--geometry"], capture_output=True, text=True,
                                  timeout=30, check=True).stdout
        except (OSError, subprocess.SubprocessError) as error:
            raise Failure(f"the renderer's geometry: {program} --geometry: {error} (build "
                          "the native preset, or set PRISMORA_RENDER_SHOW)")
        _geometry = json.loads(text)
    return _geometry


def disc_radius(height):
    """The kaleidoscope's disc in pixels in a picture of this height: the wedge radius seen
    from the camera's distance with its vertical field of view."""
    g = geometry()
    half_field = math.tan(math.radians(g["fieldOfViewDegrees"] / 2))
    return height / 2 * g["wedgeRadius"] / (g["cameraDistance"] * half_field)


def wedge_angles():
    """The opening angles of the wedge table, in degrees."""
    return list(geometry()["wedgeAngles"])
