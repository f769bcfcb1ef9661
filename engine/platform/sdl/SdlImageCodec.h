// Image decoding with SDL_image; needs no window or renderer.
#pragma once

#include "engine/core/Platform.h"

namespace lf {

class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    std::optional<Image> decode(std::string_view bytes) override;
};

}  // namespace lf
