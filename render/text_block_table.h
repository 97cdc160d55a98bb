// The text blocks as the page renderer reaches them: one table of the three functions of
// render/text_blocks.h. The program draws with kTextBlocks; a test hands the renderer a table of
// its own to see how the renderer calls them.
#ifndef MAKECOVER_RENDER_TEXT_BLOCK_TABLE_H_
#define MAKECOVER_RENDER_TEXT_BLOCK_TABLE_H_

#include "render/text_blocks.h"

namespace mc {

struct TextBlockTable {
  decltype(&DrawDateLine) date_line;
  decltype(&DrawSenderBlock) sender_block;
  decltype(&DrawReceiverList) receiver_list;
};

inline constexpr TextBlockTable kTextBlocks{&DrawDateLine, &DrawSenderBlock, &DrawReceiverList};

}  // namespace mc

#endif  // MAKECOVER_RENDER_TEXT_BLOCK_TABLE_H_
