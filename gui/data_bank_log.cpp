#include "gui/data_bank_log.h"

#include <algorithm>

#include <QListWidget>

namespace gui {

DataBankLog::DataBankLog(QListWidget* list) : list_(list)
{
    // One line of text each: the list need not measure every line again.
    list_->setUniformItemSizes(true);
}

void DataBankLog::append(const std::string& line)
{
    list_->addItem(QString::fromStdString(line));
    list_->scrollToBottom();
    list_->repaint();
}

void DataBankLog::readEnded()
{
    readLines_ = list_->count();
}

void DataBankLog::runStarts()
{
    readLines_ = std::min(readLines_, list_->count());
    list_->model()->removeRows(readLines_, list_->count() - readLines_);
}

}  // namespace gui
