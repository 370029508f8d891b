// quillmoss_gdi_picture: prints the digest of the test scene, painted in this process's
// environment, for the test that paints it in several.
#include <cinttypes>
#include <cstdio>

#include "tests/platform/gdi/Scene.h"

int main() {
    std::printf("%016" PRIx64 "\n", platform_test::PaintSceneDigest());
    return 0;
}
