#pragma once

// Opens the book's PDF, named by Info/pdfName of ./data/data.ini, into the process-wide PdfDocument
// with the book's document password. Failures go only to the debug log; the program opens regardless.
void openBookDocument();
