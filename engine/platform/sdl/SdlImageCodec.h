// Image decoding with SDL_image; needs no window or renderer. Also the surface-to-Image copy that the
// font service and screenshots share.
#pragma once

#include "engine/core/Platform.h"

struct SDL_Surface;

namespace lf {

// Copies any SDL surface into an RGBA8 image (rows top to bottom); nullopt if it cannot be converted.
// Does not free the surface.
std::optional<Image> ImageFromSurface(SDL_Surface* surface);

class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    std::optional<Image> decode(std::string_view bytes) override;
};

}  // namespace lf
