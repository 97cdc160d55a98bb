# Known ways in which Wine differs from Windows in the probe's lines. Applied to the output of
# the Windows build under Wine before it is compared with the Linux build, which follows Windows.
#
# GetTempFileNameA writes the unique number in lower-case hex under Wine; Windows writes
# upper-case hex.
s/^\(temp name unique 0x1a2b: result=[0-9]* name=CP_\)1a2b\(\.tmp\)$/\11A2B\2/
# GetModuleFileNameA with too little room: Wine leaves the cut name without a terminator (as
# Windows XP did); later Windows puts the terminator in the last byte of the room.
s/^\(module name room 5: result=5 terminated at=\)-1$/\14/
