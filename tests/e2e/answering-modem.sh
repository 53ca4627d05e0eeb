#!/bin/bash
# A modem that answers OK to every command line: the COM1 of the end-to-end
# runs that do not dial.
while IFS= read -r -d $'\r' _; do
  printf '\r\nOK\r\n'
done
