#include "platform/platform.h"

namespace plat {
namespace {
// The replacement a test installed, or null for the backend's default.
Platform* g_replacement = nullptr;
}  // namespace

Platform& Current() { return g_replacement != nullptr ? *g_replacement : DefaultPlatform(); }

Platform* ScopedPlatform::Install(Platform* replacement) {
  Platform* previous = g_replacement;
  g_replacement = replacement;
  return previous;
}

}  // namespace plat
