#include "render/text_block_table.h"

namespace mc {

TextBlockTable& TextBlocks() {
  static TextBlockTable table{&DrawDateLine, &DrawSenderBlock, &DrawReceiverList};
  return table;
}

}  // namespace mc
