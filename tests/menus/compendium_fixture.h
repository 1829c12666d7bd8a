#pragma once
// What the compendium screen tests share: links that let every screen be asked for, and
// the place of an entry in a list.
#include <string>

#include "menus/compendium.h"
#include "test_creation_fixture.h"

namespace quelm::testing_menus {

inline MenuLinks all_screens() {
    MenuLinks l;
    l.has_screen = [](const std::string&) { return true; };
    return l;
}

class CompendiumTest : public MenuTest {
protected:
    size_t at(const CompendiumScreen& c, const std::string& title) {
        for (size_t i = 0; i < c.entries().size(); ++i)
            if (c.entries()[i].title == title) return i;
        ADD_FAILURE() << "no entry " << title;
        return 0;
    }
};

}  // namespace quelm::testing_menus
