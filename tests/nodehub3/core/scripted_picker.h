#pragma once
// A node picker that answers from a script, for runs of the spider builder
// without a dialog.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nodehub3/core/node_picker.h"

namespace nodehub3_tests {

// Answers node selections from a script (nothing = the user cancels) and keeps
// what it was shown; `onPick` runs before each answer.
struct ScriptedPicker : nodehub3::NodePicker {
    std::optional<std::vector<int>> pickNodes(const nodehub3::NodeChoice& choice) override
    {
        titles.push_back(choice.title);
        shown.push_back(choice.nodes);
        chosen.push_back(choice.chosen);
        unplaced.push_back(choice.unplaced);
        written.push_back(choice.written);
        if (onPick)
            onPick();
        if (answers.empty())
            return std::nullopt;
        std::vector<int> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::vector<int>> answers;
    std::function<void()> onPick;
    std::vector<std::string> titles;
    std::vector<std::vector<nodehub3::NodeRow>> shown;
    std::vector<std::vector<int>> chosen;
    std::vector<std::vector<nodehub3::UnplacedNode>> unplaced;
    std::vector<std::string> written;
};

// The ids of the rows offered, in their order.
inline std::vector<int> rowIds(const std::vector<nodehub3::NodeRow>& rows)
{
    std::vector<int> ids;
    for (const nodehub3::NodeRow& row : rows)
        ids.push_back(row.id);
    return ids;
}

}  // namespace nodehub3_tests
