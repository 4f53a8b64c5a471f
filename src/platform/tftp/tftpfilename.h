#pragma once

#include <string>
#include <string_view>

// Which names a write request may carry. Only a plain name in the receiving
// folder is taken: no folder part, nothing hidden, no control bytes, at
// most 255 bytes, and ending in "_config.txt" in any letter case (the only
// names the program asks a device to send), so that no peer can place or
// replace any other file.
namespace TftpFileName {

inline constexpr std::size_t MaxLength = 255;
inline constexpr std::string_view RequiredEnding = "_config.txt";

// Empty when name is acceptable, otherwise why it is refused.
std::string refusal(std::string_view name);

} // namespace TftpFileName
