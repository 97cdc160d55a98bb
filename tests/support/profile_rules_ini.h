// One INI file that exercises every private-profile rule (a byte-order mark, CR LF, blanks,
// quotes, ';' lines, lines without '=', repeated keys and sections, integers of every form),
// shared by the unit tests and the conformance probe, which compares it with the real calls.
#ifndef MAKECOVER_TESTS_SUPPORT_PROFILE_RULES_INI_H_
#define MAKECOVER_TESTS_SUPPORT_PROFILE_RULES_INI_H_

namespace mctest {

// Style2/Long holds 160 characters.
inline constexpr char kProfileRulesIni[] =
    "\xEF\xBB\xBF[Style2]\r\n"
    "  Title_String  =  Quarterly report  \r\n"
    "Quoted=\"  kept blanks  \"\n"
    "Single='x'\n"
    "Unbalanced=\"open\n"
    "Semi=a ; b\n"
    ";Commented=yes\n"
    "no equals sign here\n"
    "Twice=first\n"
    "TWICE=second\n"
    "Empty=\n"
    "Long=LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"
    "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL\n"
    "Int=12abc\n"
    "Neg= -42\n"
    "Hex=0x1F\n"
    "Wraps=4294967297\n"
    "NoNumber=abc\n"
    "[ style2 ]\n"
    "Later=from a second section of the same name\n"
    "[Other]\n"
    "Title_String=other\n";

}  // namespace mctest

#endif  // MAKECOVER_TESTS_SUPPORT_PROFILE_RULES_INI_H_
