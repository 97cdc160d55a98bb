// Linked into test programs that draw text in-process: after the last test the font libraries'
// process-wide caches are given back, so that the leak checker sees every byte returned.
#include <gtest/gtest.h>

#include "platform/posix/gdi32/font/font_face.h"

namespace {

class FontTeardown : public ::testing::Environment {
 public:
  void TearDown() override { plat::posix::RealizedFont::ReleaseAll(); }
};

::testing::Environment* const kFontTeardown = ::testing::AddGlobalTestEnvironment(new FontTeardown);

}  // namespace
