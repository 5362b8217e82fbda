// SPDX-License-Identifier: GPL-3.0-or-later
#include "robustness.h"

#include "toolkit/edit.h"

#include <QGroupBox>

#include <QTest>

#include <algorithm>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace robustness {

namespace {

// Set() writes back both 32-bit halves of all three capability sets, so Get() has to succeed
// first: the zeroed data would drop every capability.
struct Capabilities {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};  // pid 0: this thread
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool Get() { return ::syscall(SYS_capget, &header, data) == 0; }
    bool Set() { return ::syscall(SYS_capset, &header, data) == 0; }
};

// All three numbers are below 32, so their bits lie in data[0].
constexpr uint32_t kBypass = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

}  // namespace

AsOrdinaryUser::AsOrdinaryUser()
{
    if (::geteuid() != 0)
        return;
    Capabilities caps;
    if (!caps.Get()) {
        applies_ = false;
        return;
    }
    // The permitted set keeps these bits, which is what lets the destructor raise them again.
    caps.data[0].effective &= ~kBypass;
    dropped_ = caps.Set();
    applies_ = dropped_;
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    if (!dropped_)
        return;
    Capabilities caps;
    if (caps.Get()) {
        // Masked because the kernel refuses an effective bit that is not permitted.
        caps.data[0].effective |= kBypass & caps.data[0].permitted;
        caps.Set();
    }
}

std::vector<std::string> FileNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string NumberedLines(int count, const std::string& text, const std::string& lineEnd, int shift)
{
    std::string bytes;
    // 20 covers four braces and two numbers of eight digits; longer ones only cost a reallocation.
    bytes.reserve(static_cast<size_t>(count) * (text.size() + lineEnd.size() + 20));
    for (int i = 0; i < count; ++i) {
        bytes += '{';
        // With shift 10, i = 2 gives {30}{35}.
        bytes += std::to_string(10 * i + shift);
        bytes += "}{";
        bytes += std::to_string(10 * i + 5 + shift);
        bytes += '}';
        bytes += text;
        bytes += lineEnd;
    }
    return bytes;
}

}  // namespace robustness

void RobustnessTest::ConvertWithShift(int shift)
{
    QTest::keyClick(form.get(), Qt::Key_Return);  // the last point becomes active
    // Both points move by the same amount, so the spacing stays 300 and the scale 1: shift 10 maps
    // 100 to 110 and 400 to 410.
    form->FirstWantFrame->setText(QString::number(100 + shift));
    form->LastWantFrame->setText(QString::number(400 + shift));
    form->FirstSubFrame->setText(QStringLiteral("100"));
    form->LastSubFrame->setText(QStringLiteral("400"));
    // Queued beforehand, since the question comes up while the key click is still being handled.
    confirmAnswers.push_back(toolkit::Answer::Yes);
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_TRUE(confirmAnswers.empty()) << "the conversion was not offered";
    QTest::keyClick(form.get(), Qt::Key_Escape);  // back to the first point
}
