/*
 * Checks a requested file name in a fixed order and returns the first reason it is refused, or an
 * empty string.
 */
#include "platform/tftp/tftpfilename.h"

#include <cctype>

namespace TftpFileName {

namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view ending)
{
    // Compares the last bytes one by one, ignoring ASCII letter case: "Router_CONFIG.TXT" ends in
    // "_config.txt", "a_config.txt.bak" does not.
    if (text.size() < ending.size())
        return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    }
    return true;
}

} // namespace

std::string refusal(std::string_view name)
{
    // Tested first, so name.front() below always has a byte to read.
    if (name.empty())
        return "empty file name";
    if (name.size() > MaxLength)
        return "file name longer than 255 bytes";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "control character in the file name";
        if (c == '/' || c == '\\')
            return "file name with a folder part";
        // A drive prefix ("C:") or an alternate stream ("name:stream").
        if (c == ':')
            return "file name with a drive or stream part";
    }
    if (name == "." || name == "..")
        return "file name is a folder";
    // Also refuses names such as ".x_config.txt".
    if (name.front() == '.')
        return "hidden file name";
    if (!endsWithIgnoringCase(name, RequiredEnding))
        return "only *_config.txt files are received";
    return {};
}

} // namespace TftpFileName
