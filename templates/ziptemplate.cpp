// Zips one template folder into a .docx package: ziptemplate SOURCE_FOLDER OUTPUT.
// Paths inside are relative to the folder ("word/document.xml"), the content types come first,
// every entry has the same fixed time so that builds are reproducible, and the package appears
// under its final name only when complete. (cmake -E tar writes zips that libzip's consistency
// check rejects, and a template is opened by word processors too, so it must be a clean zip.)
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ziptemplate SOURCE_FOLDER OUTPUT\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path output = argv[2];
    std::vector<std::string> parts;
    for (const auto &entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file())
            parts.push_back(fs::relative(entry.path(), source).generic_string());
    std::sort(parts.begin(), parts.end(), [](const std::string &a, const std::string &b) {
        const bool aTypes = a == "[Content_Types].xml", bTypes = b == "[Content_Types].xml";
        return aTypes != bTypes ? aTypes : a < b;
    });

    const fs::path partial = output.string() + ".partial";
    fs::create_directories(output.parent_path());
    int code = 0;
    zip_t *archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        std::fprintf(stderr, "ziptemplate: cannot create %s (libzip error %d)\n", partial.c_str(), code);
        return 1;
    }
    const time_t fixedTime = 1704067200; // 2024-01-01
    for (const std::string &part : parts) {
        zip_source_t *file = zip_source_file(archive, (source / part).c_str(), 0, -1);
        const zip_int64_t index = file ? zip_file_add(archive, part.c_str(), file, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            std::fprintf(stderr, "ziptemplate: cannot add %s: %s\n", part.c_str(), zip_strerror(archive));
            zip_source_free(file);
            zip_discard(archive);
            fs::remove(partial);
            return 1;
        }
        zip_file_set_mtime(archive, zip_uint64_t(index), fixedTime, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "ziptemplate: cannot write %s: %s\n", partial.c_str(), zip_strerror(archive));
        zip_discard(archive);
        fs::remove(partial);
        return 1;
    }
    fs::rename(partial, output);
    return 0;
}
