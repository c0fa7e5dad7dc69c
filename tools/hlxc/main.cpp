// hlxc: compiles a help source into a .hlx help file, or prints a help file as source.
//
//   hlxc SOURCE [-o OUTPUT.hlx]    compile (default output: SOURCE with the extension .hlx)
//   hlxc --dump FILE.hlx           print the file in the source language
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/hlxc/hlxc.h"
#include "tools/whole_file.h"

namespace {

constexpr char kUsage[] =
    "usage: hlxc SOURCE [-o OUTPUT.hlx]   compile (without -o: SOURCE with the extension .hlx)\n"
    "       hlxc --dump FILE.hlx          print a help file back as source\n"
    "Exit status: 0 done; 1 a file that cannot be read or written, a source error or a file\n"
    "that is not a help file; 2 bad usage.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Writes beside the target and renames, so that a failed run leaves no half-written file.
bool WriteAll(const std::string &path, const std::vector<uint8_t> &bytes) {
    // The temporary file lies in the target's own directory, since a rename across file systems
    // would fail.
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        // Closing by hand flushes the buffered bytes while the stream can still report an error;
        // the destructor would swallow a full disk.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, so the temporary file can be removed
    // and false returned.
    std::filesystem::rename(temp, path, ec);
    if (ec) std::remove(temp.c_str());
    return !ec;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 2 && args[0] == "--dump") {
        std::string bytes, text, error;
        if (!veltools::ReadWholeFile(args[1], &bytes)) {
            std::fprintf(stderr, "hlxc: cannot read %s\n", args[1].c_str());
            return 1;
        }
        // The span only views the string's memory, so bytes must stay alive and unchanged while
        // the file is dumped.
        std::span<const uint8_t> span(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        if (!hlxc::DumpHelpFile(span, &text, &error)) {
            std::fprintf(stderr, "hlxc: %s: %s\n", args[1].c_str(), error.c_str());
            return 1;
        }
        // Written by length, so a NUL in the text would not cut the output short.
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::string source, output;
    for (size_t i = 0; i < args.size(); ++i) {
        // A trailing -o without a name fails this test and, as it starts with a dash, ends in the
        // usage text; so does a second source name.
        if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (source.empty() && !args[i].empty() && args[i][0] != '-') {
            source = args[i];
        } else {
            return Usage();
        }
    }
    if (source.empty()) return Usage();
    // Only the last extension is replaced: guide.v2.txt gives guide.v2.hlx, and a plain guide
    // gives guide.hlx.
    if (output.empty()) output = std::filesystem::path(source).replace_extension(".hlx").string();

    std::string text, error;
    if (!veltools::ReadWholeFile(source, &text)) {
        std::fprintf(stderr, "hlxc: cannot read %s\n", source.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!hlxc::CompileHelpSource(text, &bytes, &error)) {
        // The source path takes the place of the tool's name, so that a "line N: ..." message
        // reads as a position in that file.
        std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    if (!WriteAll(output, bytes)) {
        std::fprintf(stderr, "hlxc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
