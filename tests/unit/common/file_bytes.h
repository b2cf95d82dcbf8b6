// Whole files as bytes, for tests that write a file's content or compare it.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

inline std::string bytes_of(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& name, const std::string& data)
{
    std::ofstream(name, std::ios::binary | std::ios::trunc) << data;
}
