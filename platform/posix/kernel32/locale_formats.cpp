#include "platform/posix/kernel32/locale_formats.h"

#include "platform/posix/base/ascii_case.h"

namespace plat::posix {
namespace {

constexpr std::array<const char*, 12> kNoGenitive = {};

// clang-format off
const LocaleFormats kLocales[] = {
    {0x0409, "en-US", 1252, "M/d/yyyy", "dddd, MMMM d, yyyy", "MMMM yyyy", "h:mm:ss tt",
     "AM", "PM", "A.D.",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"},
     kNoGenitive,
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
     {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
     {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
    {0x0809, "en-GB", 1252, "dd/MM/yyyy", "dd MMMM yyyy", "MMMM yyyy", "HH:mm:ss",
     "am", "pm", "A.D.",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"},
     kNoGenitive,
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"},
     {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
     {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
    {0x0407, "de-DE", 1252, "dd.MM.yyyy", "dddd, d. MMMM yyyy", "MMMM yyyy", "HH:mm:ss",
     "AM", "PM", "n. Chr.",
     {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
      "Oktober", "November", "Dezember"},
     kNoGenitive,
     {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
     {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
     {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."}},
    {0x040C, "fr-FR", 1252, "dd/MM/yyyy", "dddd d MMMM yyyy", "MMMM yyyy", "HH:mm:ss",
     "", "", "ap. J.-C.",
     {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
      "octobre", "novembre", "décembre"},
     kNoGenitive,
     {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.",
      "nov.", "déc."},
     {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
     {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."}},
    {0x0C0A, "es-ES", 1252, "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "MMMM' de 'yyyy",
     "H:mm:ss", "a. m.", "p. m.", "d. C.",
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
      "octubre", "noviembre", "diciembre"},
     kNoGenitive,
     {"ene.", "feb.", "mar.", "abr.", "may.", "jun.", "jul.", "ago.", "sept.", "oct.", "nov.",
      "dic."},
     {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"},
     {"dom.", "lun.", "mar.", "mié.", "jue.", "vie.", "sáb."}},
    {0x0410, "it-IT", 1252, "dd/MM/yyyy", "dddd d MMMM yyyy", "MMMM yyyy", "HH:mm:ss",
     "", "", "d.C.",
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto",
      "settembre", "ottobre", "novembre", "dicembre"},
     kNoGenitive,
     {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
     {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"},
     {"dom", "lun", "mar", "mer", "gio", "ven", "sab"}},
    {0x0413, "nl-NL", 1252, "d-M-yyyy", "dddd d MMMM yyyy", "MMMM yyyy", "HH:mm:ss",
     "", "", "n.Chr.",
     {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september",
      "oktober", "november", "december"},
     kNoGenitive,
     {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
     {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"},
     {"zo", "ma", "di", "wo", "do", "vr", "za"}},
    {0x0416, "pt-BR", 1252, "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "MMMM' de 'yyyy",
     "HH:mm:ss", "", "", "d.C.",
     {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro",
      "outubro", "novembro", "dezembro"},
     kNoGenitive,
     {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"},
     {"domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira",
      "sábado"},
     {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"}},
    {0x0415, "pl-PL", 1250, "dd.MM.yyyy", "dddd, d MMMM yyyy", "MMMM yyyy", "HH:mm:ss",
     "", "", "n.e.",
     {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień",
      "wrzesień", "październik", "listopad", "grudzień"},
     {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca", "lipca", "sierpnia",
      "września", "października", "listopada", "grudnia"},
     {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"},
     {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"},
     {"niedz.", "pon.", "wt.", "śr.", "czw.", "pt.", "sob."}},
    {0x0419, "ru-RU", 1251, "dd.MM.yyyy", "d MMMM yyyy 'г.'", "MMMM yyyy", "H:mm:ss",
     "", "", "н.э.",
     {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь",
      "Октябрь", "Ноябрь", "Декабрь"},
     {"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября",
      "октября", "ноября", "декабря"},
     {"янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"},
     {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"},
     {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"}},
    {0x0411, "ja-JP", 932, "yyyy/MM/dd", "yyyy'年'M'月'd'日'", "yyyy'年'M'月'", "H:mm:ss",
     "午前", "午後", "西暦",
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     kNoGenitive,
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
     {"日", "月", "火", "水", "木", "金", "土"}},
    {0x0804, "zh-CN", 936, "yyyy/M/d", "yyyy'年'M'月'd'日'", "yyyy'年'M'月'", "H:mm:ss",
     "上午", "下午", "公元",
     {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
      "十二月"},
     kNoGenitive,
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
     {"周日", "周一", "周二", "周三", "周四", "周五", "周六"}},
    {0x0412, "ko-KR", 949, "yyyy-MM-dd", "yyyy'년' M'월' d'일' dddd", "yyyy'년' M'월'",
     "tt h:mm:ss", "오전", "오후", "서기",
     {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
     kNoGenitive,
     {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
     {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"},
     {"일", "월", "화", "수", "목", "금", "토"}},
};
// clang-format on

// Spanish with the traditional sort order: the same formats as es-ES.
constexpr LCID kSpanishTraditionalSort = 0x040A;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '_' ? '-' : AsciiLower(a[i]);
    const char y = b[i] == '_' ? '-' : AsciiLower(b[i]);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::span<const LocaleFormats> KnownLocales() { return kLocales; }

const LocaleFormats& DefaultLocale() { return kLocales[0]; }

const LocaleFormats* FindLocale(LCID lcid) {
  LCID language = lcid & 0xFFFF;  // the sort order lives in bits 16..19
  if ((lcid >> 20) != 0) return nullptr;
  if (language == kSpanishTraditionalSort) language = 0x0C0A;
  for (const LocaleFormats& locale : kLocales) {
    if (locale.lcid == language) return &locale;
  }
  return nullptr;
}

const LocaleFormats* FindLocale(std::string_view name) {
  for (const LocaleFormats& locale : kLocales) {
    if (SameName(name, locale.name)) return &locale;
  }
  if (name.empty() || name.find_first_of("-_") != std::string_view::npos) return nullptr;
  for (const LocaleFormats& locale : kLocales) {
    if (SameName(name, std::string_view(locale.name).substr(0, 2))) return &locale;
  }
  return nullptr;
}

}  // namespace plat::posix
