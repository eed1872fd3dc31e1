#pragma once

#include <span>
#include <string_view>

// The jump commands of the index window's menu bar, one row each, in the order of the bar.
// A title that is a command itself ("数字", "漢字") has one row whose name equals its menu's name;
// every other title opens a drop-down menu of its rows.
struct JumpCommand {
    std::string_view menu;           // object name of the title on the bar
    std::u16string_view menuCaption; // the title
    std::string_view name;           // object name of the command
    std::u16string_view caption;     // the command's caption
    std::u16string_view target;      // the list item it selects; empty: the command does nothing
};

std::span<const JumpCommand> jumpTable();
