"""The layer check finds exactly the forbidden includes of a small tree that has one of each."""

import os
import unittest

import check_layers

HERE = os.path.dirname(os.path.abspath(__file__))
BAD = os.path.join(HERE, "..", "..", "tests", "fixtures", "layers", "bad")


class CheckLayersTest(unittest.TestCase):
    def test_finds_every_upward_and_sideways_include_and_nothing_else(self):
        found = {(rel, line, inc) for rel, line, inc, _ in check_layers.check(BAD)}
        self.assertEqual(found, {
            ("engine/core/Up.cpp", 3, "toolkit/SharedFunctions.h"),
            ("engine/core/Up.cpp", 4, "services/GDPR.h"),
            ("engine/core/Up.cpp", 5, "shell/views/BaseView.h"),
            ("engine/core/Up.cpp", 6, "games/alpha/AlphaView.h"),
            ("toolkit/Helper.h", 2, "services/ServiceSettings.h"),
            ("toolkit/Helper.h", 3, "shell/controller/MainController.h"),
            ("services/Popup.cpp", 2, "shell/menu/MainMenuView.h"),
            ("services/Popup.cpp", 3, "games/beta/BetaView.h"),
            ("shell/menu/Menu.cpp", 3, "games/alpha/AlphaView.h"),
            ("games/alpha/AlphaView.cpp", 4, "games/beta/BetaView.h"),
            ("games/shared/Piece.cpp", 3, "games/alpha/AlphaView.h"),
        })

    def test_the_rule_is_named(self):
        rules = {(rel, inc): rule for rel, _, inc, rule in check_layers.check(BAD)}
        self.assertIn("another game", rules[("games/alpha/AlphaView.cpp", "games/beta/BetaView.h")])
        self.assertIn("games/shared", rules[("games/shared/Piece.cpp", "games/alpha/AlphaView.h")])
        self.assertIn("engine may not include toolkit", rules[("engine/core/Up.cpp", "toolkit/SharedFunctions.h")])

    def test_the_exit_code_says_whether_anything_is_forbidden(self):
        self.assertEqual(check_layers.main(["check_layers.py", BAD]), 1)
        self.assertEqual(check_layers.main(["check_layers.py", os.path.join(BAD, "tests")]), 0)


if __name__ == "__main__":
    unittest.main()
