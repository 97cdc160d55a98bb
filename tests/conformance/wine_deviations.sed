# Known ways in which Wine differs from Windows in the probe's lines. Applied to the output of
# the Windows build under Wine before it is compared with the Linux build, which follows Windows.
#
# GetTempFileNameA writes the unique number in lower-case hex under Wine; Windows writes
# upper-case hex.
s/^\(temp name unique 0x1a2b: result=[0-9]* name=CP_\)1a2b\(\.tmp\)$/\11A2B\2/
# GetModuleFileNameA with too little room: Wine leaves the cut name without a terminator (as
# Windows XP did); later Windows puts the terminator in the last byte of the room.
s/^\(module name room 5: result=5 terminated at=\)-1$/\14/
#
# The date and time lines ("probe dates"), each led by the locale it ran under.
# GetDateFormatA and GetTimeFormatA take unknown flags and both reading orders under Wine;
# Windows refuses them with ERROR_INVALID_FLAGS.
s/^\([^ ]* date flags \(both reading orders\|unknown bit 0x1000\)\): result=.*$/\1: result=0 error=1004/
s/^\([^ ]* time flags unknown bit 0x10\): result=.*$/\1: result=0 error=1004/
# Wine moves a day past the end of its month into the next month and takes years past 30827;
# Windows refuses such a date with ERROR_INVALID_PARAMETER.
s/^\([^ ]* date range \(29 February 2025\|year 30828\)\): result=.*$/\1: result=0 error=87/
# The era: Wine writes it once for every 'g' ("gg" twice) and calls the Gregorian era "AD" in
# English; Windows writes it once for "g" and for "gg", and calls it "A.D.".
s/^\(en_[A-Z]*\.UTF-8 [^:]*\[g gg\]\): result=8 text=\[AD ADAD\]$/\1: result=10 text=[A.D. A.D.]/
s/^\(de_DE[^:]*\[g gg\]\): result=23 text=\[n\. Chr\. n\. Chr\.n\. Chr\.\]$/\1: result=16 text=[n. Chr. n. Chr.]/
s/^\(ja_JP[^:]*\[g gg\]\): result=14 text=\[\(\\x90\\xBC\\x97\\xEF\) \(\\x90\\xBC\\x97\\xEF\)\\x90\\xBC\\x97\\xEF\]$/\1: result=10 text=[\2 \3]/
# Wine's locale data follows CLDR where Windows has its own formats: the short date of de-DE
# (Wine d.M.yyyy, Windows dd.MM.yyyy) and ja-JP (Wine yyyy/M/d, Windows yyyy/MM/dd), the long
# date of en-GB (Wine "dddd, d MMMM yyyy", Windows "dd MMMM yyyy") and ja-JP (Wine adds the day
# name after the day).
s/^\(de_DE\.UTF-8 [^:]*\): result=9 text=\[6\.9\.2026\]$/\1: result=11 text=[06.09.2026]/
s/^\(ja_JP\.UTF-8 [^:]*\): result=9 text=\[2026\/9\/6\]$/\1: result=11 text=[2026\/09\/06]/
s/^\(en_GB\.UTF-8 date flags long\): result=25 text=\[Sunday, 6 September 2026\]$/\1: result=18 text=[06 September 2026]/
s/^\(ja_JP\.UTF-8 date flags long\): result=19 text=\[\(2026\\x94N9\\x8C\\x8E6\\x93\\xFA\)\\x93\\xFA\\x97j\\x93\\xFA\]$/\1: result=13 text=[\2]/
