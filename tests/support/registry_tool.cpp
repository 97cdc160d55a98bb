#include "tests/support/registry_tool.h"

#include <sstream>

#include "tests/support/run_program.h"

namespace mctest {

std::string QueryValue(const std::string& name, const std::string& key) {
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

bool SetBinaryValue(const std::string& name, const std::string& hex, const std::string& key) {
  return RunProgram("makecover-reg", {"add", key, "/v", name, "/t", "REG_BINARY", "/d", hex, "/f"})
             .exit_code == 0;
}

}  // namespace mctest
