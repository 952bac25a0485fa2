// Converting the bitmap's pixels for the canvas, and keeping count of the parts to put on it.
#include "pageframe.h"

#include <cstring>
#include <new>

#include "rastersurface.h"

PageFrame::PageFrame()
{
    parts.reserve(MaxParts);
    flatParts.reserve(4 * MaxParts);
}

void PageFrame::present(const doppler::RasterSurface& bitmap, std::optional<std::span<const doppler::Rect>> changed)
{
    if (changed && bitmap.width() == frameWidth && bitmap.height() == frameHeight) {
        for (const doppler::Rect& part : *changed)
            convert(bitmap, part);
        return;
    }
    frameWidth = bitmap.width();
    frameHeight = bitmap.height();
    // Left as it comes, not zeroed: the conversion writes every pixel of it next, and each pass
    // over a new frame's pages costs as much as the conversion at the start.
    rgba.reset();
    rgba.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(frameWidth) * static_cast<std::size_t>(frameHeight)]);
    if (!rgba) {
        // No room for the copy: the page shows white until a later frame fits.
        frameWidth = 0;
        frameHeight = 0;
        return;
    }
    convert(bitmap, doppler::Rect{0, 0, frameWidth, frameHeight});
}

std::span<const std::int32_t> PageFrame::takeParts()
{
    flatParts.clear();
    if (all)
        parts.assign(1, doppler::Rect{0, 0, frameWidth, frameHeight});
    for (const doppler::Rect& part : parts) {
        for (const std::int32_t value : {part.left, part.top, part.right, part.bottom})
            flatParts.push_back(value);
    }
    parts.clear();
    all = false;
    return flatParts;
}

// 0xAARRGGBB to the bytes R, G, B, A (little-endian 0xAABBGGRR), shown as opaque as the desktop
// shows its RGB32 image. Two pixels at a time where they are 8-byte aligned: the first frame runs in
// the browser's baseline code, where the loop's steps cost more than its work, and the masks keep
// each pixel's bytes within its own half.
void PageFrame::convert(const doppler::RasterSurface& bitmap, const doppler::Rect& part)
{
    const std::uint32_t* source = bitmap.pixels();
    const auto one = [&](std::size_t i) {
        const std::uint32_t pixel = source[i];
        rgba[i] = 0xFF000000u | (pixel & 0x0000FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
    };
    for (std::int32_t y = part.top; y < part.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth);
        std::size_t i = row + static_cast<std::size_t>(part.left);
        const std::size_t end = row + static_cast<std::size_t>(part.right);
        if (i % 2 != 0 && i < end)
            one(i++);
        for (; i + 1 < end; i += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, source + i, sizeof pair);
            pair = 0xFF000000FF000000u | (pair & 0x0000FF000000FF00u) | ((pair >> 16) & 0x000000FF000000FFu)
                | ((pair & 0x000000FF000000FFu) << 16);
            std::memcpy(rgba.get() + i, &pair, sizeof pair);
        }
        if (i < end)
            one(i);
    }
    // Many parts before the page paints (it paints after every call): then all of it.
    if (parts.size() >= MaxParts || (part.left == 0 && part.top == 0 && part.right == frameWidth && part.bottom == frameHeight))
        all = true;
    else
        parts.push_back(part);
}
