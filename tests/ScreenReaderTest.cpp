// What every backend tells a screen reader of a design: the reading order, decoration, and how captions read.
#include "forms/core/ScreenReader.hpp"
#include "ui/FrmAbout.hpp"
#include "ui/FrmPad.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the order in which a design's controls are read, and how a caption with & marks is shown
// and which access key it yields. The first part passes the program's own designs to readingOrder
// and compares names; the second feeds a table of captions to readCaption.
std::vector<std::string> namesRead(const forms::WindowDesign& design) {
    std::vector<std::string> names;
    for (const forms::ControlDesign* control : forms::readingOrder(design))
        names.push_back(control->name);
    return names;
}

TEST(ReadingOrder, GoesByTabIndexThenThePicturesAndPassesTheDecorationBy) {
    // The whole list is compared, so a control that joins the reading, drops out or changes place
    // fails here until these names follow.
    EXPECT_EQ(namesRead(ui::FrmAbout::design),
              (std::vector<std::string>{"Label1", "Command1", "Label2", "Label3", "Label4", "Label5",
                                        "Label6", "Label7", "Image2"}));
    EXPECT_EQ(namesRead(ui::FrmPad::design), std::vector<std::string>{"Text1"});
}

struct CaptionCase {
    const char* name;
    std::u16string caption, shown;
    // In small letters, or u'\0' where the caption has no key.
    char16_t accessKey;
};

class Captions : public testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, ReadAsShown) {
    const forms::Caption read = forms::readCaption(GetParam().caption);
    EXPECT_EQ(read.shown, GetParam().shown);
    EXPECT_EQ(read.accessKey(), GetParam().accessKey);
}

// In "Salt && &Pepper" the doubled mark sets no key, which leaves p for the later one. In "&a&b"
// the second mark is hidden as well, though it sets nothing.
INSTANTIATE_TEST_SUITE_P(Marks, Captions,
                         testing::Values(CaptionCase{"accessKeyFirst", u"&File", u"File", u'f'},
                                         CaptionCase{"accessKeyInside", u"E&xit", u"Exit", u'x'},
                                         CaptionCase{"capitalComparesAsSmall", u"&OK", u"OK", u'o'},
                                         CaptionCase{"doubleAmpersandIsOne", u"Salt && &Pepper",
                                                     u"Salt & Pepper", u'p'},
                                         CaptionCase{"onlyTheFirstMarkIsTheKey", u"&a&b", u"ab", u'a'},
                                         CaptionCase{"trailingAmpersandShows", u"Tom &", u"Tom &", u'\0'},
                                         CaptionCase{"none", u"GromfPad", u"GromfPad", u'\0'}),
                         [](const testing::TestParamInfo<CaptionCase>& info) { return info.param.name; });

} // namespace
