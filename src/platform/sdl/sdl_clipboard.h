#pragma once
// The system clipboard through SDL (video must be initialised while it is set).
#include "services/clipboard.h"

namespace bw {

class SdlClipboard final : public Clipboard {
 public:
  bool setText(const std::string& text) override;
};

}  // namespace bw
