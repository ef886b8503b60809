// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The one-row text field in which a player types his answer: overtyping
// only, the cursor keys, Backspace, Del and Ins, Enter to finish, Esc for
// the abort prompt, and AnswerTimedOut ending the entry as if Enter had
// been pressed.
#include "screens/line_editor.h"

#include <string>

#include "console/keys.h"
#include "screens/abort_prompt.h"

namespace lj {
namespace {

bool IsTypable(const std::string& k) { return k.size() == 1 && static_cast<unsigned char>(k[0]) >= 32; }

// Backspace: the character left of the editing position goes, and the
// position moves one left. Reached from Del with the position moved one
// right first; past the end of the text there is then nothing to delete
// and the position simply comes back.
void DeleteLeft(std::string& text, int& p) {
    if (text.empty() || p <= 1) return;
    if (p - 1 <= static_cast<int>(text.size())) text.erase(static_cast<std::size_t>(p - 2), 1);
    --p;
}

}  // namespace

void EditLine(Console& con, GameState& gs, std::string& text, int width, const std::string& initialText) {
    const int row = con.CursorRow();
    const int origin = con.CursorColumn();
    text = initialText;
    // The key that brought the player here must not land in the field.
    while (!con.PollKey().empty()) {
    }
    int p = 1;
    // A full-width initial text is replaced by the first character typed;
    // 0 before the first key, 1 until the field was blanked once, 2 after.
    int firstKey = 0;
    const bool fullInitial = static_cast<int>(initialText.size()) == width;
    std::string k;
    const std::string blanks(static_cast<std::size_t>(width), ' ');
    con.SetCursor(row, origin, Cursor::Hidden);
    con.PutText(blanks);

    // A player's button or pad types nothing here; the prompt is a menu.
    con.AwaitKeys(Awaited::Typing);
    while (k != key::Enter) {
        // Show the outcome of the key before.
        if (k == key::Esc) {
            con.AwaitKeys(Awaited::MenuKeys);
            AskAbort(con, gs);
            if (gs.AbortRequested) return;
            con.AwaitKeys(Awaited::Typing);
        }
        const int length = static_cast<int>(text.size());
        // A deletion freed the cell after the text. Nothing was freed when
        // the text is still full, and that cell lies outside the field.
        if ((k == key::Backspace || (k == key::Del && p <= width)) && length < width) {
            con.SetCursor(row, origin + length, Cursor::Hidden);
            con.PutText(" ");
        }
        if (firstKey == 1) {
            con.SetCursor(row, origin, Cursor::Hidden);
            con.PutText(blanks);
        }
        con.SetCursor(row, origin, Cursor::Hidden);
        con.PutText(text);
        con.SetCursor(row, origin + p - 1, Cursor::Visible);
        if (firstKey == 1) firstKey = 2;

        // Wait for the next key; the answer time running out ends the
        // entry like Enter, whatever was read with it.
        k.clear();
        while (k.empty()) {
            k = key::Capitals(con.PollKey());
            if (gs.AnswerTimedOut) k = key::Enter;
        }
        con.Click(100, 0.1);

        if (fullInitial && firstKey == 0) {
            if (IsTypable(k)) {
                text.clear();
                p = 1;
            }
            firstKey = 1;
        }
        const int len = static_cast<int>(text.size());
        if (k == key::Left) {
            if (p > 1) --p;
        } else if (k == key::Backspace) {
            DeleteLeft(text, p);
        } else if (k == key::Right) {
            if (p <= len) {
                ++p;
            } else {
                k = " ";  // just past the end, Right types a blank
            }
        } else if (k == key::Home) {
            p = 1;
        } else if (k == key::End) {
            p = len + 1;
        } else if (k == key::Del) {
            if (p <= width && !text.empty()) {
                ++p;
                k = key::Backspace;
                DeleteLeft(text, p);
            }
        } else if (k == key::Ins) {
            // At the first position also into an empty text; just past the
            // end nothing happens. What is pushed past the field is lost.
            if (p == 1 || p <= len) {
                const auto at = static_cast<std::size_t>(p - 1);
                text = (text.substr(0, at) + ' ' + text.substr(at)).substr(0, static_cast<std::size_t>(width));
            }
        }
        if (IsTypable(k) && p <= width) {
            if (p == static_cast<int>(text.size()) + 1) {
                text += k;
            } else {
                text[static_cast<std::size_t>(p - 1)] = k[0];
            }
            ++p;
        }
    }

    con.AwaitKeys(Awaited::MenuKeys);
    if (static_cast<int>(text.size()) < width) text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    con.SetCursor(row, origin, Cursor::Hidden);
}

}  // namespace lj
