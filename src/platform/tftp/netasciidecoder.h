#pragma once

#include <string>
#include <string_view>

// Turns a netascii byte stream back into local text: CR LF becomes LF and
// CR NUL becomes CR. A CR that ends one block is held back until the next
// block shows what follows it; a CR at the very end of the transfer, or
// followed by any other byte, is kept as it is.
class NetasciiDecoder final
{
public:
    // Decodes one block; last says that no block follows.
    std::string decode(std::string_view block, bool last);

private:
    bool m_pendingCr = false;
};
