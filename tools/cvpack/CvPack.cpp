/*
 * Turns the command line into a call to Build or List, and its outcome into text and an exit
 * status. Main picks the mode from the argument count and the first word together. Build and List
 * report failure by returning false with a reason in a string that Main owns, and Main prints it
 * to err behind a "cvpack: " prefix, so results on out stay apart from diagnostics.
 */
#include "cvpack/CvPack.h"

#include "engine/content/Bundle.h"

namespace cvpack {

namespace {

// The raw literal keeps quotes and line breaks as typed, so edits here change the output directly;
// a closing parenthesis followed by a double quote would end the text early.
constexpr const char* kHelp = R"(usage: cvpack build MANIFEST.json OUTDIR
       cvpack list BUNDLE
       cvpack --help

build  packs the asset files of MANIFEST.json (paths relative to the manifest) into one
       OUTDIR/<name>.bundle per bundle and writes OUTDIR/catalog.json, OUTDIR/catalog.hash
       (the catalog's MD5, 32 lower-case hex digits) and OUTDIR/settings.json. Every file
       is written to a temporary file and renamed into place; a bad manifest writes nothing.
list   prints a bundle's manifest as the reader sees it, with the file's size and CRC-32;
       exit status 1 with the reason for a file the reader refuses.

MANIFEST.json:
  {"locatorId": "Main", "playerVersion": "1.0.0", "resVersion": "1.0.0.0",
   "useRemoteAsset": false,
   "bundles": [{"name": "lua",
                "assets": [{"name": "main", "file": "main.bytes", "type": "text", "labels": ["lua"]}]}]}
  optional per bundle: "internalId" (default "{ContentPath}/<name>.bundle"), "provider",
    "dependencies" (names of other bundles), "options" (extra bundle options such as
    "retryCount", "timeout", "priority"; "hash", "crc", "bundleSize", "bundleName" are filled in)
  optional per asset: "provider"
  optional: "remoteCatalogLoadPath" (adds the remote and cached catalog hash files to the
    catalog location), "catalogCachePath" (default "{PersistentPath}/catalogs/catalog.hash"),
    "disableCatalogUpdateOnStart", "isLocalCatalogInBundle", "instanceProvider" {"type", "data"}

settings.json:
  {"catalogs": [{"key": <locatorId>, "internalId": "{ContentPath}/catalog.json",
                 "provider": "engine.content.ContentCatalogProvider",
                 "dependencies": [] or [{"internalId": <remote hash>, "provider": ...},
                                        {"internalId": <cached hash>, "provider": ...}]}],
   "disableCatalogUpdateOnStart": false, "isLocalCatalogInBundle": false,
   "instanceProvider": {"type": ..., "data": ...}}   (only when the manifest gives one)
)";

}  // namespace

// Opens the bundle before printing anything, so a refused file leaves out untouched and only error
// tells why.
bool List(const std::filesystem::path& path, std::ostream& out, std::string& error) {
    auto bundle = engine::content::Bundle::Open(path, error);
    if (!bundle) return false;
    out << "file: " << path.string() << "\n";
    out << "size: " << bundle->fileSize() << "\n";
    out << "crc: " << bundle->crc() << "\n";
    out << bundle->ManifestJson(2) << "\n";
    return true;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kHelp;
        return 0;
    }
    std::string error;
    // The size test comes first, so args[0] is not read when there are no arguments. "build
    // m.json" has two words, matches no mode and ends as a usage error with status 2, not 1.
    if (args.size() == 3 && args[0] == "build") {
        BuildReport report;
        if (!Build(args[1], args[2], error, &report)) {
            err << "cvpack: " << error << "\n";
            return 1;
        }
        // With key lua.bundle, size 2048 and crc 7 the line starts "lua.bundle 2048 bytes, crc 7,
        // hash ".
        for (const auto& b : report.bundles) out << b.key << " " << b.size << " bytes, crc " << b.crc << ", hash " << b.hash << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "list") {
        if (!List(args[1], out, error)) {
            err << "cvpack: " << error << "\n";
            return 1;
        }
        return 0;
    }
    err << kHelp;
    return 2;
}

}  // namespace cvpack
