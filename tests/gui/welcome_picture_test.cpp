#include <gtest/gtest.h>

#include <memory>

#include <wx/bitmap.h>

#include "tests/gui/wx_test_app.h"
#include "welcome/welcome_bitmap.h"

namespace {

TEST(WelcomePicture, EachCallHandsOutItsOwnPictureAtItsSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    std::unique_ptr<wxBitmap> first(GetWelcomeBmp());
    std::unique_ptr<wxBitmap> second(GetWelcomeBmp());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    first.reset();  // the other stays usable
    ASSERT_TRUE(second->IsOk());
    EXPECT_EQ(second->GetWidth(), kWelcomeWidth);
    EXPECT_EQ(second->GetHeight(), kWelcomeHeight);
    EXPECT_EQ(second->GetDepth(), 24);
    // The lower band that carries the version line is light, so black text reads on it.
    const wxImage image = second->ConvertToImage();
    EXPECT_GT(image.GetRed(480, 352) + image.GetGreen(480, 352) + image.GetBlue(480, 352), 600);
}

}  // namespace
