#include "vst3host/componenthandler.h"

namespace vst3host
{

using namespace Steinberg;

std::vector<RecordedEdit> ComponentHandler::edits() const
{
    std::lock_guard lock(mutex_);
    return edits_;
}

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

void ComponentHandler::clear()
{
    std::lock_guard lock(mutex_);
    edits_.clear();
    restarts_.clear();
    programListChanges_.clear();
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
    else if (FUnknownPrivate::iidEqual(interfaceId, Vst::IUnitHandler::iid))
        *obj = static_cast<Vst::IUnitHandler*>(this);
    else
    {
        *obj = nullptr;
        return kNoInterface;
    }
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
