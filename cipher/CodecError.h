#pragma once

#include <stdexcept>

// Raised by the cipher components; what() is the message text exactly, e.g.
// "TSimpleCodec.Begin_EncryptMemory - Wrong mode."
class ECodecError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
