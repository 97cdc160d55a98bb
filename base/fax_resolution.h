// How a fax page's resolution becomes the resolution it is drawn at. Fine fax pages of 392 lines
// per inch are drawn at 196 dpi, and the fax driver writes every drawn row twice; every other
// resolution is drawn as it is. The print loop lays its pages out at the drawing resolution,
// and the emulated fax driver draws at it.
#ifndef MAKECOVER_BASE_FAX_RESOLUTION_H_
#define MAKECOVER_BASE_FAX_RESOLUTION_H_

namespace base {

constexpr int kFineFaxResolution = 392;

constexpr int FaxDrawingResolution(int y_resolution) {
  return y_resolution == kFineFaxResolution ? kFineFaxResolution / 2 : y_resolution;
}

// How many times the driver writes each drawn row.
constexpr int FaxRowRepeat(int y_resolution) { return y_resolution == kFineFaxResolution ? 2 : 1; }

}  // namespace base

#endif  // MAKECOVER_BASE_FAX_RESOLUTION_H_
