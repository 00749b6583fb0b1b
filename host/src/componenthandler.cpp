/*
 * Records, under one mutex, what a plug-in's controller reports through the handler interfaces:
 * edit gestures, restart flags, dirty calls, program-list changes and context-menu requests.
 * Callers read copies through the getters and reset them all with clear(). Each context menu is a
 * separate reference-counted object that holds a reference to the handler and reports its popup
 * back by the index of the request it was created for. The handler counts its own references and
 * deletes itself when the count reaches zero.
 */
#include "vst3host/componenthandler.h"

#include "refcounted.h"

#include <pluginterfaces/base/smartpointer.h>

#include <utility>

namespace vst3host
{

using namespace Steinberg;

namespace
{

// A context menu of the handler: it keeps the plug-in's items and their targets as a host's menu does, and
// reports its popup to the request it was made for.
class ContextMenu final : public RefCounted<Vst::IContextMenu>
{
public:
    ContextMenu(ComponentHandler& owner, std::size_t request) : handler(&owner), index(request) {}

    int32 PLUGIN_API getItemCount() override { return static_cast<int32>(items.size()); }
    tresult PLUGIN_API getItem(int32 itemIndex, Item& item, Vst::IContextMenuTarget** target) override
    {
        // Out-of-range indexes, negative ones included, return kInvalidArgument and leave item and
        // target untouched.
        if (itemIndex < 0 || itemIndex >= getItemCount())
            return kInvalidArgument;
        const auto& [stored, storedTarget] = items[static_cast<std::size_t>(itemIndex)];
        item = stored;
        if (target)
        {
            *target = storedTarget.get();
            // The caller gets its own reference to the target and must release it.
            if (*target)
                (*target)->addRef();
        }
        return kResultOk;
    }
    tresult PLUGIN_API addItem(const Item& item, Vst::IContextMenuTarget* target) override
    {
        // The menu keeps a reference to each target through IPtr, so a target stays alive as long
        // as its item is in the menu.
        items.emplace_back(item, IPtr<Vst::IContextMenuTarget>(target));
        return kResultOk;
    }
    tresult PLUGIN_API removeItem(const Item& item, Vst::IContextMenuTarget* target) override
    {
        // An item is matched by both its tag and its target pointer, and every matching entry is
        // removed; the result is kResultFalse if nothing matched.
        const auto removed =
            std::erase_if(items, [&](const auto& entry)
                          { return entry.first.tag == item.tag && entry.second.get() == target; });
        return removed > 0 ? kResultOk : kResultFalse;
    }
    tresult PLUGIN_API popup(UCoord x, UCoord y) override
    {
        // Records only the coordinates; no menu is shown and no target is invoked.
        handler->recordPopup(index, x, y);
        return kResultOk;
    }

private:
    // Holding a reference keeps the handler alive for as long as any menu it created still exists.
    IPtr<ComponentHandler> handler;
    std::size_t index;
    std::vector<std::pair<Item, IPtr<Vst::IContextMenuTarget>>> items;
};

} // namespace

std::vector<ContextMenuRequest> ComponentHandler::contextMenus() const
{
    std::lock_guard lock(mutex_);
    return contextMenus_;
}

void ComponentHandler::recordPopup(std::size_t menu, UCoord x, UCoord y)
{
    std::lock_guard lock(mutex_);
    // A menu made before clear() records nothing.
    if (menu >= contextMenus_.size())
        return;
    ContextMenuRequest& request = contextMenus_[menu];
    request.poppedUp = true;
    request.x = x;
    request.y = y;
}

Vst::IContextMenu* PLUGIN_API ComponentHandler::createContextMenu(IPlugView* plugView,
                                                                  const Vst::ParamID* paramID)
{
    // Without a view, no request is recorded and no menu is returned.
    if (!plugView)
        return nullptr;
    std::lock_guard lock(mutex_);
    // Each call adds one request, so its index is the position the new menu reports its popup
    // under.
    contextMenus_.push_back({paramID ? std::optional(*paramID) : std::nullopt, false, 0, 0});
    return new ContextMenu(*this, contextMenus_.size() - 1);
}

std::vector<RecordedEdit> ComponentHandler::edits() const
{
    std::lock_guard lock(mutex_);
    return edits_;
}

// Returns only the Perform entries, keeping their order; begin and end gestures are left out.
std::vector<RecordedEdit> ComponentHandler::performedEdits() const
{
    std::lock_guard lock(mutex_);
    std::vector<RecordedEdit> result;
    for (const auto& e : edits_)
    {
        if (e.kind == RecordedEdit::Kind::Perform)
            result.push_back(e);
    }
    return result;
}

std::vector<int32> ComponentHandler::restartRequests() const
{
    std::lock_guard lock(mutex_);
    return restarts_;
}

std::vector<ProgramListChange> ComponentHandler::programListChanges() const
{
    std::lock_guard lock(mutex_);
    return programListChanges_;
}

int32 ComponentHandler::dirtyCalls() const
{
    std::lock_guard lock(mutex_);
    return dirtyCalls_;
}

// Reference counting is not touched, so clearing is safe while plug-ins still hold the handler.
void ComponentHandler::clear()
{
    std::lock_guard lock(mutex_);
    edits_.clear();
    restarts_.clear();
    programListChanges_.clear();
    contextMenus_.clear();
    dirtyCalls_ = 0;
}

tresult PLUGIN_API ComponentHandler::beginEdit(Vst::ParamID id)
{
    std::lock_guard lock(mutex_);
    edits_.push_back({RecordedEdit::Kind::Begin, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    std::lock_guard lock(mutex_);
    edits_.push_back({RecordedEdit::Kind::Perform, id, valueNormalized});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit(Vst::ParamID id)
{
    std::lock_guard lock(mutex_);
    edits_.push_back({RecordedEdit::Kind::End, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags)
{
    std::lock_guard lock(mutex_);
    restarts_.push_back(flags);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::setDirty(TBool)
{
    std::lock_guard lock(mutex_);
    ++dirtyCalls_;
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::requestOpenEditor(FIDString)
{
    // Refuses every request to open an editor.
    return kResultFalse;
}

tresult PLUGIN_API ComponentHandler::startGroupEdit()
{
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::finishGroupEdit()
{
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::notifyUnitSelection(Vst::UnitID)
{
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::notifyProgramListChange(Vst::ProgramListID listId, int32 programIndex)
{
    std::lock_guard lock(mutex_);
    programListChanges_.push_back({listId, programIndex});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::queryInterface(const TUID interfaceId, void** obj)
{
    if (FUnknownPrivate::iidEqual(interfaceId, FUnknown::iid) ||
        FUnknownPrivate::iidEqual(interfaceId, Vst::IComponentHandler::iid))
        *obj = static_cast<Vst::IComponentHandler*>(this);
    else if (FUnknownPrivate::iidEqual(interfaceId, Vst::IComponentHandler2::iid))
        *obj = static_cast<Vst::IComponentHandler2*>(this);
    else if (FUnknownPrivate::iidEqual(interfaceId, Vst::IComponentHandler3::iid) && contextMenusOffered_)
        *obj = static_cast<Vst::IComponentHandler3*>(this);
    else if (FUnknownPrivate::iidEqual(interfaceId, Vst::IUnitHandler::iid))
        *obj = static_cast<Vst::IUnitHandler*>(this);
    else
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // Every successful query adds a reference the caller must release; kNoInterface leaves *obj
    // null.
    addRef();
    return kResultOk;
}

uint32 PLUGIN_API ComponentHandler::addRef()
{
    return ++refCount_;
}

uint32 PLUGIN_API ComponentHandler::release()
{
    const uint32 remaining = --refCount_;
    if (remaining == 0)
        delete this;
    return remaining;
}

} // namespace vst3host
