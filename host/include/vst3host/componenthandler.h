#pragma once

#include <pluginterfaces/vst/ivstcontextmenu.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace vst3host
{

// VST 3 interfaces have no virtual destructor by design: objects are destroyed through release(), which
// knows the concrete type. The warning about the base's destructor does not apply to these classes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

struct RecordedEdit
{
    enum class Kind
    {
        Begin,
        Perform,
        End
    };
    Kind kind = Kind::Perform;
    Steinberg::Vst::ParamID id = 0;
    Steinberg::Vst::ParamValue value = 0.0; // only meaningful for Perform
};

struct ProgramListChange
{
    Steinberg::Vst::ProgramListID listId = 0;
    Steinberg::int32 programIndex = 0;
};

// A context menu the plug-in asked for: the parameter it named (none for a generic menu) and where it popped
// the menu up (view coordinates), if it did.
struct ContextMenuRequest
{
    std::optional<Steinberg::Vst::ParamID> parameter;
    bool poppedUp = false;
    Steinberg::UCoord x = 0;
    Steinberg::UCoord y = 0;
};

// The host's side of IComponentHandler (and IComponentHandler2, IComponentHandler3, IUnitHandler): records
// every call so that tests and the CLI can inspect what the plug-in told the host. Its context menus hold no
// host items and pop up nothing on screen: they record what the plug-in did with them. Reference counted;
// create it with Steinberg::owned(new ...).
class ComponentHandler final : public Steinberg::Vst::IComponentHandler,
                               public Steinberg::Vst::IComponentHandler2,
                               public Steinberg::Vst::IComponentHandler3,
                               public Steinberg::Vst::IUnitHandler
{
public:
    ComponentHandler() = default;
    virtual ~ComponentHandler() = default;

    // Whether the handler answers IComponentHandler3, as most big hosts do (the default), or not.
    void offerContextMenus(bool offered) noexcept { contextMenusOffered_ = offered; }
    std::vector<ContextMenuRequest> contextMenus() const;

    std::vector<RecordedEdit> edits() const;
    // Performed edits only, in order, as (id, value).
    std::vector<RecordedEdit> performedEdits() const;
    std::vector<Steinberg::int32> restartRequests() const;
    std::vector<ProgramListChange> programListChanges() const;
    Steinberg::int32 dirtyCalls() const;
    void clear();

    // IComponentHandler
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;
    // IComponentHandler2
    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API startGroupEdit() override;
    Steinberg::tresult PLUGIN_API finishGroupEdit() override;
    // IComponentHandler3
    Steinberg::Vst::IContextMenu* PLUGIN_API
    createContextMenu(Steinberg::IPlugView* plugView, const Steinberg::Vst::ParamID* paramID) override;
    // IUnitHandler
    Steinberg::tresult PLUGIN_API notifyUnitSelection(Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API notifyProgramListChange(Steinberg::Vst::ProgramListID listId,
                                                          Steinberg::int32 programIndex) override;
    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // Called by the handler's menus.
    void recordPopup(std::size_t menu, Steinberg::UCoord x, Steinberg::UCoord y);

private:
    mutable std::mutex mutex_;
    std::vector<ContextMenuRequest> contextMenus_;
    std::atomic<bool> contextMenusOffered_{true};
    std::vector<RecordedEdit> edits_;
    std::vector<Steinberg::int32> restarts_;
    std::vector<ProgramListChange> programListChanges_;
    Steinberg::int32 dirtyCalls_ = 0;
    std::atomic<Steinberg::uint32> refCount_{1};
};

#pragma GCC diagnostic pop

} // namespace vst3host
