// gravewick-bundle SRC OUT: packs the content folder SRC (assets/) into one archive per bundle
// under OUT/<platform>/ with a manifest naming each bundle's version and size.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/content/bundle_error.h"
#include "tools/gravewick-bundle/content_packer.h"

namespace {

void Usage(std::FILE* to) {
    std::fputs(
        "usage: gravewick-bundle [--platform NAME] SRC OUT\n"
        "  Packs SRC/bundles/<name>/ into OUT/<platform>/<name> (zip archives) and writes\n"
        "  OUT/<platform>/manifest.json. SVG pictures are rasterised to PNG, *.sound.json\n"
        "  recipes are synthesised to WAV, tables and templates are checked first.\n"
        "  A bundle whose inputs did not change since the last pack into OUT keeps its archive.\n"
        "  --platform NAME   platform folder (default: Linux)\n",
        to);
}

}  // namespace

// Returns 0 after a pack or a help request, 1 when packing failed and 2 when the command line is
// wrong, so a calling script can tell the cases apart.
int main(int argc, char** argv) {
    PackOptions options;
    std::string paths[2];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        }
        // With "--platform" as the last argument the second test fails, so it drops to the next
        // branch and is refused there for its leading "-".
        if (a == "--platform" && i + 1 < argc) {
            // Stepping i here keeps the loop from reading the platform name as a path.
            options.platform = argv[++i];
        } else if (a.starts_with("-") || count == 2) {
            std::fprintf(stderr, "gravewick-bundle: unexpected argument \"%s\"\n", a.c_str());
            Usage(stderr);
            return 2;
        } else {
            // The count == 2 test above refuses a third path, which keeps this index inside paths.
            paths[count++] = a;
        }
    }
    if (count != 2) {
        Usage(stderr);
        return 2;
    }
    try {
        int packed = 0;
        const engine::BundleManifest manifest = PackContent(paths[0], paths[1], options, &packed);
        for (const auto& b : manifest.bundles)
            std::printf("%-10s %9lld bytes  %s\n", b.name.c_str(), static_cast<long long>(b.size),
                        b.version.c_str());
        std::printf("%zu bundles (%d packed anew, the others unchanged) and %s/%s/%s\n",
                    manifest.bundles.size(), packed, paths[1].c_str(), options.platform.c_str(),
                    engine::BundleManifest::kFileName);
        return 0;
    } catch (const PackError& e) {
        // PackError carries a list, so each problem gets its own line and the count follows; the
        // two handlers below have one message to print.
        for (const auto& p : e.problems())
            std::fprintf(stderr, "gravewick-bundle: error: %s\n", p.c_str());
        std::fprintf(stderr, "gravewick-bundle: %zu problem(s); nothing was packed\n",
                     e.problems().size());
    } catch (const engine::BundleError& e) {
        std::fprintf(stderr, "gravewick-bundle: error: %s\n", e.what());
    } catch (const std::filesystem::filesystem_error& e) {
        std::fprintf(stderr, "gravewick-bundle: error: %s\n", e.what());
    }
    // Reached after one of the handlers above, since a successful pack returns inside the try
    // block.
    return 1;
}
