/*
 * Supplies the Win32 services besides frames. PNG bytes pass through WIC into a premultiplied BGRA
 * pixel vector, which a Win32Bitmap then owns. Timers are windowless thread timers, and a static
 * timer procedure finds them by id in one process-wide map. Resources come from the module given
 * at construction, and file dialogs are the shell's COM dialogs. The COM-using methods hold a
 * ComScope for the length of the call.
 */
#include "win32platformfactory.h"

#include "comptr.h"
#include "comscope.h"
#include "platform/iplatformtimer.h"
#include "win32bitmap.h"
#include "win32strings.h"

#include <objbase.h>
#include <shobjidl.h>
#include <wincodec.h>

#include <map>

namespace VSTGUI::Win32
{
namespace
{

// Thread timers (no window) are told apart by their ids; the GUI thread's message loop calls them.
class SetTimerTimer final : public IPlatformTimer
{
public:
    explicit SetTimerTimer(IPlatformTimerCallback* timerCallback) : callback(timerCallback) {}
    // Stopping on destruction removes this object from the map, so the timer procedure cannot
    // reach it afterwards.
    ~SetTimerTimer() noexcept override { stop(); }

    bool start(std::uint32_t periodMs) override
    {
        // Restarting replaces the earlier timer instead of adding a second one; a zero period
        // leaves it stopped and answers false.
        stop();
        if (periodMs == 0)
            return false;
        // Without a window SetTimer ignores the requested id and picks its own, so the returned id
        // is stored and used as the map key.
        id = SetTimer(nullptr, 0, periodMs, &SetTimerTimer::onTimer);
        if (id == 0)
            return false;
        running()[id] = this;
        return true;
    }

    bool stop() override
    {
        if (id == 0)
            return true;
        running().erase(id);
        // The id is cleared as the timer is killed, so a second stop answers true at once.
        KillTimer(nullptr, std::exchange(id, 0));
        return true;
    }

private:
    static std::map<UINT_PTR, SetTimerTimer*>& running()
    {
        static std::map<UINT_PTR, SetTimerTimer*> timers;
        return timers;
    }

    static void CALLBACK onTimer(HWND, UINT, UINT_PTR timerId, DWORD)
    {
        // A timer message for an id that is no longer in the map is ignored.
        if (const auto it = running().find(timerId); it != running().end())
            it->second->callback->fire();
    }

    IPlatformTimerCallback* callback;
    UINT_PTR id = 0;
};

} // namespace

SharedPointer<IPlatformBitmap> Win32PlatformFactory::createBitmapFromPNG(const std::uint8_t* data,
                                                                         std::size_t size) const
{
    // Null or empty input answers null before any COM object is made.
    if (!data || size == 0)
        return nullptr;
    const ComScope com;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    // Each step runs only when the one before succeeded, and any failure answers null. Only PNG is
    // decoded, and frame 0 is converted to 32bppPBGRA whatever the file's own pixel format.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put()))) ||
        FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), &GUID_ContainerFormatPng,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), converted.put())))
        return nullptr;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0)
        return nullptr;
    // Four bytes per pixel with a stride of width * 4: a 3 x 2 image takes 24 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    if (FAILED(converted->CopyPixels(nullptr, width * 4, UINT(pixels.size()), pixels.data())))
        return nullptr;
    return makeOwned<Win32Bitmap>(width, height, std::move(pixels));
}

std::unique_ptr<IPlatformTimer> Win32PlatformFactory::createTimer(IPlatformTimerCallback* callback) const
{
    return std::make_unique<SetTimerTimer>(callback);
}

std::span<const std::uint8_t> Win32PlatformFactory::findResource(const std::string& name) const noexcept
{
    // Only resources of type "DATA" are found; a missing one, or one that cannot be loaded or
    // locked, answers an empty span.
    const HRSRC resource = FindResourceA(module, name.c_str(), "DATA");
    if (!resource)
        return {};
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {};
    // The span points into the loaded module's resource data and is not copied.
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, resource)};
}

std::optional<std::string> Win32PlatformFactory::runFileSelector(const FileSelectorRequest& request) const
{
    const ComScope com;
    const bool save = request.style == FileSelectorRequest::Style::kSelectSaveFile;
    ComPtr<IFileDialog> dialog;
    if (FAILED(CoCreateInstance(save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
                                CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                reinterpret_cast<void**>(dialog.put()))))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    // Starting from the dialog's own options means only the flags below are added to them.
    dialog->GetOptions(&options);
    // Restricted to file-system items because the result is read as SIGDN_FILESYSPATH.
    options |= FOS_FORCEFILESYSTEM;
    if (request.style == FileSelectorRequest::Style::kSelectDirectory)
        options |= FOS_PICKFOLDERS;
    if (save)
        options |= FOS_OVERWRITEPROMPT;
    dialog->SetOptions(options);
    if (!request.title.empty())
        dialog->SetTitle(toWide(request.title).c_str());
    if (save && !request.defaultSaveName.empty())
        dialog->SetFileName(toWide(request.defaultSaveName).c_str());
    if (!request.initialDirectory.empty())
    {
        ComPtr<IShellItem> folder;
        // A directory that cannot be parsed is ignored, and the dialog opens in its default
        // folder.
        if (SUCCEEDED(SHCreateItemFromParsingName(toWide(request.initialDirectory).c_str(), nullptr,
                                                  IID_IShellItem, reinterpret_cast<void**>(folder.put()))))
            dialog->SetFolder(folder.get());
    }
    ComPtr<IShellItem> chosen;
    // Cancelling makes Show fail and answers empty; the dialog's owner is this thread's active
    // window, if there is one.
    if (FAILED(dialog->Show(GetActiveWindow())) || FAILED(dialog->GetResult(chosen.put())))
        return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path)
        return std::nullopt;
    std::string result = toUtf8(path);
    // GetDisplayName's string is COM-allocated and is freed once it has been copied to UTF-8.
    CoTaskMemFree(path);
    return result;
}

} // namespace VSTGUI::Win32
