// Dialogs as text forms on the command line: the host's presenter of the
// stand-in's dialogs, and its opener of documents.
#pragma once

namespace host {

// Installs the form presenter and the document opener.
void installDialogForms();

}  // namespace host
