// The browse-information calls the import uses. Linux has no library that reads browse files, so
// the calls go to a provider (browse_internal.h): the built-in one cannot open any file; another
// provider (the tests install one) can serve a model through the same calls. Every call returns
// true for success; arrays handed out are freed with BSCDisposeArray.
#pragma once
#include <cstdint>

struct BscFile;
using BscHandle = BscFile*;

bool BSCOpen(const char* name, BscHandle* handle);
bool BSCClose(BscHandle handle);
bool BSCGetAllModulesArray(BscHandle h, std::uint16_t** array, std::uint32_t* count);
// The texts stay valid until the next call of the same kind.
bool BSCImodInfo(BscHandle h, std::uint16_t module, const char** name);
bool BSCGetOverloadArray(BscHandle h, const char* pattern, std::uint32_t mask, std::uint32_t** array,
                         std::uint32_t* count);
bool BSCIinstInfo(BscHandle h, std::uint32_t inst, const char** name, std::uint32_t* type, std::uint32_t* attr);
const char* BSCFormatDname(BscHandle h, const char* decorated);
bool BSCGetDefArray(BscHandle h, std::uint32_t inst, std::uint32_t** array, std::uint32_t* count);
bool BSCIdefInfo(BscHandle h, std::uint32_t def, const char** module, std::uint32_t* line);
bool BSCGetUsedByArray(BscHandle h, std::uint32_t inst, std::uint32_t mask, std::uint32_t** array,
                       std::uint32_t* count);
bool BSCGetUsesArray(BscHandle h, std::uint32_t inst, std::uint32_t mask, std::uint32_t** array,
                     std::uint32_t* count);
bool BSCGetBaseArray(BscHandle h, std::uint32_t inst, std::uint32_t** array, std::uint32_t* count);
bool BSCGetRefArray(BscHandle h, std::uint32_t inst, std::uint32_t** array, std::uint32_t* count);
bool BSCIrefInfo(BscHandle h, std::uint32_t ref, const char** module, std::uint32_t* line);
void BSCDisposeArray(BscHandle h, void* array);
