// Binding form fields to the current app's data block.
#include "system/form_app_data.h"

#include <algorithm>
#include <cstring>

#include "system/dialog.h"

namespace {

// Holds a copy of the links, replaced as a whole by SysSetFormAppData. BindAppData tests each
// function in it before calling, so any of them may be null.
TFormAppData s_app;

constexpr std::size_t k_valueBytes = sizeof(TDecimal);

bool SlotFits(const TFormBinding& b, std::size_t bytes) {
    // The size is tested first because the subtraction is unsigned: an empty block would otherwise
    // wrap to a huge limit and accept nearly any slot.
    return bytes >= k_valueBytes && b.slot <= bytes - k_valueBytes;
}

}  // namespace

void SysSetFormAppData(const TFormAppData& links) { s_app = links; }
const TFormAppData& SysFormAppData() { return s_app; }

bool Cdialog::BindAppData(int event, uintptr_t value, int field, int count,
                          const TFormBinding* bindings, bool changedFlag1Only) {
    std::size_t bytes = 0;
    std::uint8_t* data = s_app.dataBlock ? s_app.dataBlock(&bytes) : nullptr;
    if (!data || !bindings || count <= 0) return false;
    // Binding k belongs to edit field k, so the count must not exceed the template's edit fields.
    count = std::min(count, std::min(m_template->editCount, k_formFieldsMax));
    int index = field - k_editFieldId;
    // Changing, resetting and validating work only on number fields that have a binding.
    bool bound = index >= 0 && index < count && (m_template->edits[index].flags & k_editNumber);
    std::size_t defaultBytes = 0;
    const std::uint8_t* defaults = s_app.defaults ? s_app.defaults(&defaultBytes) : nullptr;
    switch (event) {
        case k_formClearPage:
            // Without defaults nothing is copied, but the data is still marked as changed and the
            // fields are reloaded below.
            for (int k = 0; k < count && defaults; ++k) {
                if (SlotFits(bindings[k], bytes) && SlotFits(bindings[k], defaultBytes)) {
                    std::memcpy(data + bindings[k].slot, defaults + bindings[k].slot, k_valueBytes);
                }
            }
            if (s_app.markChanged) s_app.markChanged(changedFlag1Only ? 1 : 3);
            [[fallthrough]];
        case k_formInitPage:
            // Going backwards sets field 0 last.
            for (int k = count - 1; k >= 0; --k) {
                if (!SlotFits(bindings[k], bytes)) continue;
                TDecimal v;
                // The slot is a byte offset, so the value is copied out rather than read through a
                // possibly misaligned pointer.
                std::memcpy(&v, data + bindings[k].slot, k_valueBytes);
                SetFieldValue(k, v);
            }
            return true;
        case k_formChanged:
            if (!bound || !SlotFits(bindings[index], bytes)) return false;
            // For this event and for validation, value carries the address of a TDecimal.
            std::memcpy(data + bindings[index].slot, reinterpret_cast<const TDecimal*>(value),
                        k_valueBytes);
            if (s_app.markChanged) s_app.markChanged(changedFlag1Only ? 1 : 3);
            return true;
        case k_formResetField: {
            if (!bound || !defaults || !SlotFits(bindings[index], defaultBytes)) return false;
            TDecimal v;
            std::memcpy(&v, defaults + bindings[index].slot, k_valueBytes);
            // The default goes through CommitEdit like a typed number, so it can be refused in the
            // same way.
            if (!CommitEdit(v)) ShowRefusal();
            return true;
        }
        case k_formValidate: {
            // A field without a binding or a check function accepts any value.
            if (!bound || !bindings[index].check) return true;
            if (bindings[index].check(*reinterpret_cast<const TDecimal*>(value))) return true;
            m_messageId = bindings[index].messageId;
            return false;
        }
        default:
            return false;
    }
}
