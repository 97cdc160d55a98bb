// CCITT Group 4 (T.6) coding of a bilevel page, row by row, into memory: the strip of a tiff-g4
// page. Its bytes are those libtiff's Group 4 encoder writes for the same rows (the same choice
// of pass, vertical and horizontal mode at every step, the same make-up codes for long runs, the
// end of the facsimile block and the zero bits that fill its last byte).
//
// A row is coded from its changes (where the colour differs from the pixel before, the row
// starting white) against the changes of the row above; a row whose bytes equal the row above
// is nothing but vertical codes of no offset, one bit per change, with no search at all.
#ifndef MAKECOVER_PLATFORM_POSIX_FAXDRV_G4_ENCODER_H_
#define MAKECOVER_PLATFORM_POSIX_FAXDRV_G4_ENCODER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/posix/faxdrv/first_pixel.h"

namespace plat::posix {

class G4Encoder {
 public:
  // Rows of `width` pixels (at least 1), their pixels in bytes as `order` says.
  explicit G4Encoder(std::uint32_t width, FirstPixel order = FirstPixel::kHighBit);

  // Codes the next row: one bit a pixel, eight a byte in the encoder's order, 1 for ink (black);
  // bits past the last pixel are ignored. Null is a row of paper.
  void AddRow(const unsigned char* row);

  // Ends the block (EOFB) and hands out the coded bytes; no row may follow.
  std::vector<unsigned char> Finish();

 private:
  void FindChanges(const unsigned char* row);
  void CodeRow();
  void Put(std::uint32_t code, int length);
  void PutRun(std::uint32_t run, bool black);

  std::uint32_t width_;
  FirstPixel order_;
  std::size_t row_bytes_;
  std::vector<unsigned char> above_;          // the row above's bytes, its last byte masked
  std::vector<unsigned char> row_;            // the row being coded, masked the same way
  std::vector<std::uint32_t> above_changes_;  // the row above's changes, then width_ three times
  std::vector<std::uint32_t> changes_;        // the row's, the same way
  std::vector<unsigned char> out_;
  std::uint64_t bits_ = 0;  // bits not yet in out_, the first in the most significant place
  int bit_count_ = 0;
};

}  // namespace plat::posix

#endif  // MAKECOVER_PLATFORM_POSIX_FAXDRV_G4_ENCODER_H_
