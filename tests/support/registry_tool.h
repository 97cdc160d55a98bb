// Reading and setting the emulated registry's values through the built makecover-reg, as a
// person or the driver's tools would.
#ifndef MAKECOVER_TESTS_SUPPORT_REGISTRY_TOOL_H_
#define MAKECOVER_TESTS_SUPPORT_REGISTRY_TOOL_H_

#include <string>

namespace mctest {

inline const std::string kFax1Key = "HKCU\\SoftWare\\ORVEL\\Fax1";

// The hex data of value `name` of `key` as makecover-reg prints it, or "" when it is absent.
std::string QueryValue(const std::string& name, const std::string& key = kFax1Key);

// Sets value `name` of `key` to the REG_BINARY bytes `hex`; true when makecover-reg did.
bool SetBinaryValue(const std::string& name, const std::string& hex,
                    const std::string& key = kFax1Key);

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_REGISTRY_TOOL_H_
