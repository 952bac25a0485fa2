// A composer set up as the window's FormCreate sets it up, the pictures for it, and presenters that
// show nothing. Plain C++: the simulation's tests and the benchmarks use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framecomposer.h"

// A size × size picture of one colour; tests tell the two poses apart by size or colour.
inline doppler::Picture solidPicture(std::int32_t size, std::uint32_t colour)
{
    return doppler::Picture{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), colour)};
}

// Shows nothing; counts how often it was asked.
class CountingPresenter final : public doppler::Presenter {
public:
    void present() override { ++presented; }
    int presented = 0;
};

// In FormCreate's order: the bitmap, sized to the client area, the pictures, the built-in values.
// Nothing is composed: the first resize cycle does that.
inline void setUpComposer(doppler::FrameComposer& composer, doppler::DrawingSurface& bitmap, doppler::Picture duckPic1,
                          doppler::Picture duckPic2, std::int32_t clientWidth = 490, std::int32_t clientHeight = 338)
{
    composer.setBitmap(&bitmap);
    composer.fitBitmapToClient(clientWidth, clientHeight);
    composer.setPictures(std::move(duckPic1), std::move(duckPic2));
    composer.state().initialise();
}
