// The order rule of both programs' user lists (the users of a type, the callers of a function)
// on a plain vector, the model the tests hold the lists to: each user once, a name <= the first
// at the front, any other after the last user of a name <= its own.
#pragma once
#include <algorithm>
#include <vector>

template <class Entry>
void user_list_model_add(std::vector<Entry*>& model, Entry* e)
{
    if (std::find(model.begin(), model.end(), e) != model.end()) return;
    if (model.empty() || e->name <= model.front()->name) {
        model.insert(model.begin(), e);
        return;
    }
    auto at = model.begin();
    for (auto it = model.begin(); it != model.end(); ++it)
        if ((*it)->name <= e->name) at = it + 1;
    model.insert(at, e);
}
