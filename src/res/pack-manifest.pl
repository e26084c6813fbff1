#!/usr/bin/perl
# Writes the manifest as the exe carries it: the same elements and attributes, without the
# comments and the layout whitespace that make the source readable.
# Usage: pack-manifest.pl IN.manifest OUT.manifest
use strict;
use warnings;

my ($in, $out) = @ARGV;
die "usage: $0 IN.manifest OUT.manifest\n" unless defined $out;
open my $fh, '<', $in or die "$in: $!\n";
my $xml = do { local $/; <$fh> };
close $fh;

$xml =~ s/<!--.*?-->//gs;   # comments
$xml =~ s/>\s+</></g;       # whitespace between elements
$xml =~ s/\s+/ /g;          # line breaks inside a tag become single spaces
$xml =~ s/ \/>/\/>/g;
$xml =~ s/^ | $//g;

open my $fo, '>', $out or die "$out: $!\n";
binmode $fo;
print $fo $xml;
close $fo or die "$out: $!\n";
