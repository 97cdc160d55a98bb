// Command-line tails the fax driver may hand over, with the printer, the driver and the label
// library each names: the names' own test reads them, and start-up's test runs each tail's driver
// on a printer of its own to see that the library it names is the one loaded.
#ifndef MAKECOVER_TESTS_APP_TAIL_CASES_H_
#define MAKECOVER_TESTS_APP_TAIL_CASES_H_

namespace mctest {

struct TailCase {
  const char* tail;
  const char* printer;
  const char* driver;
  const char* library;
};

inline constexpr TailCase kTailCases[] = {
    {"Fax1!VZ 5220DX (FAX) Driver", "Fax1", "VZ 5220DX (FAX) Driver", "QEVAREC.DLL"},
    {"F!Tavix VZ 5200DX (FAX) Driver", "F", "Tavix VZ 5200DX (FAX) Driver", "QEVAREC.DLL"},
    {"F!VZ 5220C DX (FAX) Driver", "F", "VZ 5220C DX (FAX) Driver", "QEVAREC.DLL"},
    // A "!" in the driver's name goes, the blank behind it stays.
    {"F!VZ 5220DX (FAX)! Driver", "F", "VZ 5220DX (FAX) Driver", "QEVAREC.DLL"},
    {"F!VZ5210DXNv (FAX) Driver", "F", "VZ5210DXNv (FAX) Driver", "QEVBREC.DLL"},
    {"F!VZ5220CDXNv (FAX) Driver", "F", "VZ5220CDXNv (FAX) Driver", "QEVBREC.DLL"},
    {"F!vz 5220DX (FAX) Driver", "F", "vz 5220DX (FAX) Driver", "QEVBREC.DLL"},
    {"F!VZ 5220DX (FAX) Driver ", "F", "VZ 5220DX (FAX) Driver ", "QEVBREC.DLL"},
    {"A!B!C", "A", "BC", "QEVBREC.DLL"},
    {"A!!B", "A", "!B", "QEVBREC.DLL"},
    {"A!", "A", "", "QEVBREC.DLL"},
    {"!x", "", "x", "QEVBREC.DLL"},
    {"NoBang", "NoBang", "", "QEVBREC.DLL"},
    {"A!VZ 5220DX!! (FAX) Driver", "A", "VZ 5220DX! (FAX) Driver", "QEVBREC.DLL"},
};

}  // namespace mctest

#endif  // MAKECOVER_TESTS_APP_TAIL_CASES_H_
