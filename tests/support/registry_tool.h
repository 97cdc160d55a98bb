// Reading and setting the emulated registry's values through the built makecover-reg, as a
// person or the driver's tools would.
#ifndef MAKECOVER_TESTS_SUPPORT_REGISTRY_TOOL_H_
#define MAKECOVER_TESTS_SUPPORT_REGISTRY_TOOL_H_

#include <sstream>
#include <string>

#include "tests/support/run_program.h"

namespace mctest {

inline const std::string kFax1Key = "HKCU\\SoftWare\\ORVEL\\Fax1";

// The hex data of value `name` of `key` as makecover-reg prints it, or "" when it is absent.
inline std::string QueryValue(const std::string& name, const std::string& key = kFax1Key) {
  const ProgramResult r = RunProgram("makecover-reg", {"query", key, "/v", name});
  if (r.exit_code != 0) return "";
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string value_name, type, data;
    if (words >> value_name >> type >> data && value_name == name) return data;
  }
  return "";
}

// Sets value `name` of `key` to the REG_BINARY bytes `hex`; true when makecover-reg did.
inline bool SetBinaryValue(const std::string& name, const std::string& hex,
                           const std::string& key = kFax1Key) {
  return RunProgram("makecover-reg", {"add", key, "/v", name, "/t", "REG_BINARY", "/d", hex, "/f"})
             .exit_code == 0;
}

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_REGISTRY_TOOL_H_
