// The amount still to pay after an enrolment, from any text: nothing, or a finite number.
#include "FuzzInput.h"
#include "Parent/ParentRecords.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    if (const std::optional<double> amount = PurchaseOutcome::amountOf(text))
        FuzzInput::require(std::isfinite(*amount), "an amount is finite", text);
    return 0;
}
