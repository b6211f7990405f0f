#!/usr/bin/env bash
# tools/journal-reads over small journals: adapter requests are counted per
# adapter beside the firmware reads (a read sent again to one adapter, held
# or not by what was sent to that adapter between), and a journal without
# adapter requests keeps the firmware figures alone.
# Usage: journal_reads_test.sh JOURNAL_READS
set -u
tool=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failed=0
check() { # name journal expected
  local got
  got=$("$tool" "$2" 2>&1)
  if [ "$got" != "$3" ]; then
    echo "FAIL: $1"
    diff <(printf '%s\n' "$3") <(printf '%s\n' "$got")
    failed=1
  fi
}
mpi() { # adapter function members...
  local adapter=$1 function=$2; shift 2
  local IFS=,
  echo "{\"lib\":\"hba\",\"seq\":0,\"name\":\"MPI\",\"adapter\":$adapter,\"timeout\":30,\"ioc\":0,\"function\":\"$function\",$*,\"result\":0}"
}
page() { # adapter action pageType pageNumber iocStatus
  mpi "$1" 0x00000004 "\"action\":$2" "\"pageType\":$3" "\"pageNumber\":$4" '"pageAddress":"0x00000000"' \
      "\"iocStatus\":\"$5\""
}
scsi() { # adapter handle cdb
  mpi "$1" 0x00000000 "\"handle\":$2" "\"cdb\":\"$3\"" '"dataLength":36' '"scsiStatus":0' \
      '"iocStatus":"0x00000000"'
}
fis() { # adapter handle
  mpi "$1" 0x0000001C "\"handle\":$2" '"fis":"27 80 ec 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00"' \
      '"iocStatus":"0x00000000"'
}
info() { # adapter result [errno]
  echo "{\"lib\":\"hba\",\"seq\":0,\"name\":\"IOC_INFO\",\"adapter\":$1,\"result\":$2${3:+,\"errno\":$3}}"
}
dcmd='{"seq":1,"name":"QV_DCMD_PASSTHRU","ctrl":0,"opcode":"0x01010000","mbox":[1,0,0],"dir":2,"length":2384,"status":0}'

{
  echo "$dcmd"
  info 0 -1 11                       # a failed call: its repeat is not held
  info 0 0
  info 1 0                           # another adapter
  page 0 0 9 7 0x00000000            # the header, not the page
  page 0 1 9 7 0x00000000
  page 1 1 9 7 0x00000000
  page 1 2 9 7 0x00000000            # a write to adapter 1 ...
  page 0 1 9 7 0x00000000            # ... holds what adapter 0 answered
  page 1 1 9 7 0x00000000            # and not what adapter 1 did
  page 0 1 15 0 0x00000022           # a page the adapter lacks
  page 0 1 15 0 0x00000022
  scsi 0 10 "12 00 00 00 24 00"
  scsi 0 11 "12 00 00 00 24 00"      # another device
  scsi 0 10 "12 01 80 00 ff 00"      # another page of the same device
  scsi 0 10 "12 00 00 00 24 00"      # held
  fis 0 12
  fis 0 12                           # held
  scsi 0 10 "3b 05 00 00 00 00 00 02 00 00" # WRITE BUFFER changes adapter 0
  scsi 0 10 "12 00 00 00 24 00"
  fis 0 12
  info 0 0
  info 0 0
  echo "$dcmd"
} >"$work/mixed.jsonl"
check "reads and repeats of two adapters" "$work/mixed.jsonl" "reads 2
repeated 1
held 1
repeat 0x01010000 ctrl 0 mbox 1,0,0 length 2384 reads 2 held 1 statuses 0 0
hba requests 22
hba reads 20
hba repeated 10
hba held 4
hba repeat adapter 0 IOC_INFO reads 4 held 1 statuses errno11 0 0 0
hba repeat adapter 0 MPI 0x00000004 action 1 pageType 9 pageNumber 7 pageAddress 0x00000000 reads 2 held 1 statuses 0 0
hba repeat adapter 1 MPI 0x00000004 action 1 pageType 9 pageNumber 7 pageAddress 0x00000000 reads 2 held 0 statuses 0 0
hba repeat adapter 0 MPI 0x00000004 action 1 pageType 15 pageNumber 0 pageAddress 0x00000000 reads 2 held 0 statuses 0x00000022 0x00000022
hba repeat adapter 0 MPI 0x00000000 handle 10 cdb 120000002400 reads 3 held 1 statuses 0 0 0
hba repeat adapter 0 MPI 0x0000001C handle 12 fis 2780ec0000000000000000000100000000000000 reads 3 held 1 statuses 0 0 0"

# What is not a read: configuration writes and defaults, SMP configure
# functions, enclosure processor status writes, RAID actions but the
# compatibility check, resets; enabling events is none.
{
  page 0 1 9 7 0x00000000
  page 0 3 9 7 0x00000000
  page 0 1 9 7 0x00000000
  mpi 0 0x0000001A '"sasAddress":"0x5001D4B0C2A5F0FF"' '"request":"40 00 00 00"' '"iocStatus":"0x00000000"'
  mpi 0 0x0000001A '"sasAddress":"0x5001D4B0C2A5F0FF"' '"request":"40 91 00 00"' '"iocStatus":"0x00000000"'
  mpi 0 0x0000001A '"sasAddress":"0x5001D4B0C2A5F0FF"' '"request":"40 00 00 00"' '"iocStatus":"0x00000000"'
  mpi 0 0x00000018 '"action":1' '"flags":0' '"enclosureHandle":2' '"slot":3' '"iocStatus":"0x00000000"'
  mpi 0 0x00000018 '"action":0' '"flags":0' '"enclosureHandle":2' '"slot":3' '"iocStatus":"0x00000000"'
  mpi 0 0x00000018 '"action":1' '"flags":0' '"enclosureHandle":2' '"slot":3' '"iocStatus":"0x00000000"'
  mpi 0 0x00000015 '"action":35' '"volDevHandle":0' '"physDiskNum":0' '"actionDataWord":"0x00000000"' \
      '"written":"0b 00"' '"iocStatus":"0x00000000"'
  mpi 0 0x00000015 '"action":35' '"volDevHandle":0' '"physDiskNum":0' '"actionDataWord":"0x00000000"' \
      '"written":"0c 00"' '"iocStatus":"0x00000000"'  # another drive
  mpi 0 0x00000015 '"action":35' '"volDevHandle":0' '"physDiskNum":0' '"actionDataWord":"0x00000000"' \
      '"written":"0b 00"' '"iocStatus":"0x00000000"'  # held: a check reads
  mpi 0 0x00000015 '"action":33' '"volDevHandle":320' '"physDiskNum":0' '"actionDataWord":"0x00000001"' \
      '"iocStatus":"0x00000000"'                       # a RAID function started
  echo '{"lib":"hba","seq":0,"name":"EVENT_ENABLE","adapter":0,"result":0}'
  mpi 0 0x00000018 '"action":1' '"flags":0' '"enclosureHandle":2' '"slot":3' '"iocStatus":"0x00000000"'
  echo '{"lib":"hba","seq":0,"name":"RESET","adapter":0,"result":0}'
  mpi 0 0x00000018 '"action":1' '"flags":0' '"enclosureHandle":2' '"slot":3' '"iocStatus":"0x00000000"'
  echo '{"lib":"hba","seq":0,"name":"EVENT_ENABLE","adapter":0,"result":0}'
  mpi 0 0x00000018 '"action":1' '"flags":0' '"enclosureHandle":2' '"slot":3' '"iocStatus":"0x00000000"' # held
  # A status page shorter than asked (data underrun, SCSI status good) is an
  # answer: its repeat is held.
  mpi 0 0x00000000 '"handle":14' '"cdb":"1c 01 02 08 00 00"' '"scsiStatus":0' '"iocStatus":"0x00000045"'
  mpi 0 0x00000000 '"handle":14' '"cdb":"1c 01 02 08 00 00"' '"scsiStatus":0' '"iocStatus":"0x00000045"'
} >"$work/changes.jsonl"
check "changes of one adapter" "$work/changes.jsonl" "reads 0
repeated 0
held 0
hba requests 21
hba reads 14
hba repeated 8
hba held 3
hba repeat adapter 0 MPI 0x00000004 action 1 pageType 9 pageNumber 7 pageAddress 0x00000000 reads 2 held 0 statuses 0 0
hba repeat adapter 0 MPI 0x0000001A sasAddress 0x5001D4B0C2A5F0FF request 40000000 reads 2 held 0 statuses 0 0
hba repeat adapter 0 MPI 0x00000018 action 1 flags 0 enclosureHandle 2 slot 3 reads 5 held 1 statuses 0 0 0 0 0
hba repeat adapter 0 MPI 0x00000015 action 35 volDevHandle 0 physDiskNum 0 actionDataWord 0x00000000 written 0b00 reads 2 held 1 statuses 0 0
hba repeat adapter 0 MPI 0x00000000 handle 14 cdb 1c0102080000 reads 2 held 1 statuses 0 0"

echo "$dcmd" >"$work/raid.jsonl"
check "firmware reads alone" "$work/raid.jsonl" "reads 1
repeated 0
held 0"

[ $failed -eq 0 ] && echo "ok"
exit $failed
